#pragma once

#include "catalog/CompanyService.h"

#include <QDialog>

#include <memory>

namespace Ui { class FrmEmpresas; }
namespace session { class Session; }

namespace catalog {

using session::Session;
class SingleRecordForm;

// "EMPRESAS / CLÍNICAS / HOSPITAIS": a company's form; "Gravar" closes it.
class FrmEmpresas : public QDialog
{
    Q_OBJECT
public:
    // id 0 opens a new company showing the code the counter proposes.
    FrmEmpresas(Session &session, int id, QWidget *parent = nullptr);
    ~FrmEmpresas() override;

public slots:
    void reject() override;

private:
    std::unique_ptr<Ui::FrmEmpresas> ui;
    Session &m_session;
    CompanyService m_service;
    SingleRecordForm *m_record;
};

} // namespace catalog
