#pragma once

#include "catalog/PlanService.h"

#include <QDialog>

#include <memory>

namespace Ui { class FrmConv; }
namespace common { class RecordForm; }
namespace session { class Session; }

namespace catalog {

using session::Session;
class RecordFields;
class SingleRecordForm;

// "CADASTRO DE CONVÊNIOS": one plan and, under it, its contacts one at a time.
class FrmConv : public QDialog
{
    Q_OBJECT
public:
    // id 0 opens a new plan with newCode in "Código".
    FrmConv(Session &session, int id, const QString &newCode, QWidget *parent = nullptr);
    ~FrmConv() override;

    int planId() const;

public slots:
    void reject() override;

private:
    void planShown();
    void readContacts();
    int contactRow(const QVariant &id) const;
    void showContact(int row);
    QVariant saveContact();
    QString planCode() const;

    std::unique_ptr<Ui::FrmConv> ui;
    Session &m_session;
    PlanService m_service;
    RecordFields *m_fields;
    SingleRecordForm *m_plan;
    RecordFields *m_contactFields;
    common::RecordForm *m_contactForm;
    data::Rows m_contacts;
    int m_contactId = 0;
};

} // namespace catalog
