/*
 * Dialog with two buttons per support laboratory, one that writes the order file and one that
 * imports the result file, both handled by SupportLabService. Each action asks for confirmation,
 * then runs inside common::guarded and shows the file it wrote or the import's log lines in the
 * fixed-width text area.
 */
#include "exchange/ui/FrmApoioLab.h"

#include "ui_FrmApoioLab.h"

#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "session/Session.h"

#include <QFontDatabase>

namespace exchange {

FrmApoioLab::FrmApoioLab(session::Session &session, const QString &rootFolder, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmApoioLab>()), m_session(session), m_service(session, ExchangeFolders(rootFolder))
{
    ui->setupUi(this);
    setWindowFlag(Qt::FramelessWindowHint);
    ui->edTexto->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Each row ties a button to its laboratory and direction. A new laboratory needs its pair of
    // buttons added here. The lambdas copy lab and send, because this table lives only during the
    // constructor.
    const struct { QPushButton *button; SupportLab lab; bool send; } actions[] = {
        {ui->btnCriarAlvaro, SupportLab::Alvaro, true},   {ui->btnReceberAlvaro, SupportLab::Alvaro, false},
        {ui->btnCriarDb, SupportLab::Db, true},           {ui->btnReceberDb, SupportLab::Db, false},
        {ui->btnCriarPardini, SupportLab::Pardini, true}, {ui->btnReceberPardini, SupportLab::Pardini, false},
        {ui->btnCriarCamilo, SupportLab::Camilo, true},   {ui->btnReceberCamilo, SupportLab::Camilo, false}};
    for (const auto &a : actions)
        connect(a.button, &QPushButton::clicked, this, [this, lab = a.lab, send = a.send] {
            send ? exportOrders(lab) : importResults(lab);
        });
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

FrmApoioLab::~FrmApoioLab() = default;

QString FrmApoioLab::text() const
{
    return ui->edTexto->toPlainText();
}

void FrmApoioLab::exportOrders(SupportLab lab)
{
    Dialogs &dialogs = m_session.dialogs();
    if (!dialogs.ask(exportQuestion(lab)))
        return;
    // If the service throws, the rest of the lambda does not run, so the text area keeps its
    // previous contents and no success message appears.
    common::guarded(dialogs, [&] {
        const ExportOutcome out = m_service.exportOrders(lab);
        ui->edTexto->setPlainText(out.text);
        dialogs.inform(SupportLabService::exported());
    });
}

void FrmApoioLab::importResults(SupportLab lab)
{
    Dialogs &dialogs = m_session.dialogs();
    if (!dialogs.ask(importQuestion(lab)))
        return;
    common::guarded(dialogs, [&] {
        // The log lines are joined one per line. The success message appears even when the log
        // reports problems with individual results.
        const ImportOutcome out = m_service.importResults(lab);
        ui->edTexto->setPlainText(out.log.join(u'\n'));
        dialogs.inform(SupportLabService::imported());
    });
}

} // namespace exchange
