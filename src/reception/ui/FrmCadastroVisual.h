#pragma once

#include <QDialog>

#include <memory>

namespace Ui { class FrmCadastroVisual; }
namespace common { class ListScreen; }
namespace session { class Session; }

namespace reception {

// "C A D A S T R O  D E  R E Q U I S I Ç Õ E S": the reception's list of every
// requisition, read by pages, with registration, repetition, editing, deletion, payment
// and transport flags.
class FrmCadastroVisual : public QDialog
{
    Q_OBJECT
public:
    explicit FrmCadastroVisual(session::Session &session, QWidget *parent = nullptr);
    ~FrmCadastroVisual() override;

    // The requisition code of the current row; empty with none.
    QString currentCode() const;

    // The actions of the screen, as its buttons and pop-up menu run them.
    void novo();
    void repetir();
    void editar();
    void excluir();
    void confirmarPagamento();
    void cancelarPagamento();

private:
    void byColumnChosen(bool byCode);
    void showContextMenu(const QPoint &at);
    void showSupportExams();
    void updateSummary();
    void setFlag(int flag);
    QString currentValue(const QString &column) const;

    std::unique_ptr<Ui::FrmCadastroVisual> ui;
    session::Session &m_session;
    common::ListScreen *m_list;
};

} // namespace reception
