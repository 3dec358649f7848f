#pragma once

#include "reception/OrderingService.h"

#include <QDialog>

#include <memory>

namespace Ui { class FrmPedidos; }
namespace session { class Session; }
class QAbstractButton;
class RowsModel;

namespace reception { class PaymentPanel; }

namespace reception {

// "E X A M E S": the exams of one requisition, added one by one by code or by group,
// priced by the plan, and removed. One class for FrmPedidos, FrmPedidosIncluir and
// FrmPedidosEditar: its object name is the variant's.
class FrmPedidos : public QDialog
{
    Q_OBJECT
public:
    // The requisition travels from the registration screen in its dynamic property
    // "CODIGO_INT" (the registry's factories only know the parent).
    static constexpr const char *kCodeProperty = "CODIGO_INT";
    // The exam picker hands its choice back in this property of the screen.
    static constexpr const char *kChosenExamProperty = "C_EXAME";

    FrmPedidos(session::Session &session, const QString &variant, const QString &codigoInt, QWidget *parent = nullptr);
    ~FrmPedidos() override;

    void novoExame();
    void gravar();
    void cancelar();
    void porGrupo();
    void excluir();
    // "Sair" without the step of the close icon (F4).
    void sairSemMarcar();
    // A double click on the pending-material column of the payment and protocol boxes:
    // FrmPedidosIncluir only clears a mark, the others also launch the requisition again.
    void toggleMaterialMark(const QString &exam);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void reload();
    // A finalised requisition: asks whether to reopen it (and does so on Sim). True when
    // it was finalised, so the caller adds nothing this time.
    bool offerReopening();
    void lookUp(const QString &text);
    void leaveCode();
    void pickExam();
    void showAdditionalData(int row);
    void saveAdditionalData();
    void hideAdditionalData();
    void bindKey(int key, QAbstractButton *button);
    void warnNotRegistered();

    std::unique_ptr<Ui::FrmPedidos> ui;
    session::Session &m_session;
    OrderingService m_service;
    QString m_codigoInt;
    RowsModel *m_model;
    PaymentPanel *m_payment = nullptr;
    QString m_lookedUp;
    QVariantMap m_exam;
    QString m_warnedCode;
    QString m_additionalExam;
    bool m_markOnLeaving = true;
};

} // namespace reception
