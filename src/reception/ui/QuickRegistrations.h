#pragma once

#include "reception/RequisitionStore.h"

#include <QDialog>

#include <memory>

namespace Ui { class FrmMedico2; class FrmConv2; }
namespace common { class RecordForm; }
namespace session { class Session; }

namespace reception {

// "C A D A S T R O  D E  P R O F I S S I O N A I S": a professional registered from the
// registration screen on the spot.
class FrmMedico2 : public QDialog
{
    Q_OBJECT
public:
    explicit FrmMedico2(session::Session &session, QWidget *parent = nullptr);
    ~FrmMedico2() override;

    void save();

private:
    std::unique_ptr<Ui::FrmMedico2> ui;
    session::Session &m_session;
};

// "CADASTRO DE CONVÊNIOS": a plan registered on the spot, with the next plan code
// proposed, and its contacts.
class FrmConv2 : public QDialog
{
    Q_OBJECT
public:
    explicit FrmConv2(session::Session &session, QWidget *parent = nullptr);
    ~FrmConv2() override;

    void save();

private:
    void reloadContacts();
    void showContact(int row);
    QVariant saveContact();

    std::unique_ptr<Ui::FrmConv2> ui;
    session::Session &m_session;
    common::RecordForm *m_contacts;
    data::Rows m_contactRows;
};

} // namespace reception
