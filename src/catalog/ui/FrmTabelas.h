/*
 * Declares the price-table dialog. It owns its PriceTableService by value and holds
 * TableRecordForm by pointer, so that class is only forward-declared here. reject is overridden so
 * leaving can be refused.
 */
#pragma once

#include "catalog/PriceTableService.h"

#include <QDialog>

#include <memory>

namespace Ui { class FrmTabelas; }
namespace session { class Session; }

namespace catalog {

using session::Session;
class TableRecordForm;

// "TABELAS": the price tables, one record at a time.
class FrmTabelas : public QDialog
{
    Q_OBJECT
public:
    explicit FrmTabelas(Session &session, QWidget *parent = nullptr);
    ~FrmTabelas() override;

public slots:
    void reject() override;

private:
    std::unique_ptr<Ui::FrmTabelas> ui;
    Session &m_session;
    PriceTableService m_service;
    TableRecordForm *m_record;
};

} // namespace catalog
