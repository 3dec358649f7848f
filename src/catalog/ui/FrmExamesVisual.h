#pragma once

#include "catalog/ExamService.h"

#include <QDialog>

#include <memory>

namespace Ui { class FrmExamesVisual; }
namespace common { class ListScreen; }
namespace session { class Session; }

namespace catalog {

// "CADASTRO DE EXAMES": the exam list, its activation switch, the report-layout and
// per-exam code screens, and the price list of a plan.
class FrmExamesVisual : public QDialog
{
    Q_OBJECT
public:
    explicit FrmExamesVisual(session::Session &session, QWidget *parent = nullptr);
    ~FrmExamesVisual() override;

private:
    QString selectedCode() const;
    void openForm(const QString &code);
    void openByName(const QString &name);
    void showMenu(const QPoint &at);
    void switchActive();
    void configureReport();
    void showPrintPanel();
    void printPriceList();

    std::unique_ptr<Ui::FrmExamesVisual> ui;
    session::Session &m_session;
    ExamService m_service;
    common::ListScreen *m_list;
    data::Rows m_plans;
};

} // namespace catalog
