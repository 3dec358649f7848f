#pragma once

#include "office/CashBookService.h"

#include <QDate>
#include <QDialog>

#include <memory>

namespace Ui { class FrmCaixa; }
namespace common { class ListScreen; }
namespace session { class Session; }

namespace office {

// "C A I X A": the cash book of a period, its summary and detailed prints, the deletion
// of a movement (for users with EXCLUIR_CAIXA) and the box of manual movements.
class FrmCaixa : public QDialog
{
    Q_OBJECT
public:
    explicit FrmCaixa(session::Session &session, QWidget *parent = nullptr);
    ~FrmCaixa() override;

    const common::ListScreen &list() const { return *m_list; }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void verify();
    void print(const QString &templateFile);
    void remove();
    void save();
    void clearBox();
    void showDeleteForRight();

    std::unique_ptr<Ui::FrmCaixa> ui;
    session::Session &m_session;
    CashBookService m_service;
    common::ListScreen *m_list;
    // The period listed: the last one "Verificar Caixa" accepted; none on opening, so the
    // list starts empty.
    QDate m_from;
    QDate m_to;
};

} // namespace office
