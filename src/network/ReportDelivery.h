#pragma once

#include "network/NetworkSettings.h"

#include <QString>

#include <functional>

class Dialogs;
namespace data { class Executor; }

namespace network {

struct TransferControl;

// Sends a released requisition's report, as a PDF, to the patient: by e-mail through the
// system's own sender account, or by WhatsApp through the Z-API gateway. The PDF comes
// from the report printing (renderPdf writes the requisition's report to a path); the
// network call itself goes through runNetwork, which the screens run off the interface
// thread behind a progress box. Every outcome is told through dialogs.
class ReportDelivery
{
public:
    // False when the report could not be prepared (the renderer has told why): nothing is sent.
    using RenderPdf = std::function<bool(const QString &codigoInt, const QString &pdfPath)>;
    using RunNetwork = std::function<void(const std::function<void()> &call)>;

    struct Folders
    {
        QString email;    // <root>/email
        QString whatsapp; // <root>/whatsapp
        QString zapiIni;  // <root>/zapi.ini
    };

    ReportDelivery(data::Executor &db, Dialogs &dialogs, NetworkSettings settings, Folders folders,
                   RenderPdf renderPdf, RunNetwork runNetwork, TransferControl *control = nullptr);

    void byEmail(const QString &codigoInt) const;
    void byWhatsApp(const QString &codigoInt) const;

    // Any value but empty and "N" lets a report go out.
    static bool released(const QString &liberado) { return !liberado.isEmpty() && liberado != QStringLiteral("N"); }

private:
    data::Executor &m_db;
    Dialogs &m_dialogs;
    NetworkSettings m_settings;
    Folders m_folders;
    RenderPdf m_renderPdf;
    RunNetwork m_runNetwork;
    TransferControl *m_control; // the progress box's "Cancelar" stops the send through it
};

} // namespace network
