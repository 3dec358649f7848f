#pragma once

#include "exchange/SupportLabService.h"

#include <QDialog>

#include <memory>

namespace Ui { class FrmApoioLab; }
namespace session { class Session; }

namespace exchange {

// "L A B O R A T Ó R I O S  D E  A P O I O": per support laboratory, the order file of
// every pending requisition and the import of its result file; the text area shows the
// file written or the import's lines.
class FrmApoioLab : public QDialog
{
    Q_OBJECT
public:
    FrmApoioLab(session::Session &session, const QString &rootFolder, QWidget *parent = nullptr);
    ~FrmApoioLab() override;

    QString text() const;

private:
    void exportOrders(SupportLab lab);
    void importResults(SupportLab lab);

    std::unique_ptr<Ui::FrmApoioLab> ui;
    session::Session &m_session;
    SupportLabService m_service;
};

} // namespace exchange
