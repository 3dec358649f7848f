#pragma once

#include "exchange/InstrumentService.h"

#include <QDialog>

#include <memory>

class RowsModel;
namespace Ui { class FrmInterface; }
namespace session { class Session; }

namespace exchange {

// "I N T E R F A C E A M E N T O": the requisitions waiting for the analysers, the work
// list sent to their middleware and the import of the result files it left.
class FrmInterface : public QDialog
{
    Q_OBJECT
public:
    FrmInterface(session::Session &session, const QString &rootFolder, QWidget *parent = nullptr);
    ~FrmInterface() override;

    QString text() const;
    const RowsModel &waiting() const { return *m_model; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void reload();
    void send();
    void receive();

    std::unique_ptr<Ui::FrmInterface> ui;
    session::Session &m_session;
    InstrumentService m_service;
    RowsModel *m_model;
};

} // namespace exchange
