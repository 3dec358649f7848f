/*
 * Builds the box that confirms deleting one requisition and runs the deletion through
 * RequisitionDeletion. The constructor shows the deletion question with the code under it, plus
 * two buttons: Confirmar calls confirm and Cancelar rejects. confirm accepts the dialog only when
 * common::guarded returns true for the removal.
 */
#include "reception/ui/FrmDeletaRequisicao.h"

#include "reception/RequisitionDeletion.h"

#include "common/ui/ErrorGuard.h"
#include "session/Session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace reception {

FrmDeletaRequisicao::FrmDeletaRequisicao(session::Session &session, QString codigoInt, QWidget *parent)
    : QDialog(parent), m_session(session), m_code(std::move(codigoInt))
{
    setObjectName(u"FrmDeletaRequisicao"_qs);
    setWindowTitle(u"Excluir requisição"_qs);
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(RequisitionDeletion::question() + u"\n"_qs + m_code, this);
    text->setAlignment(Qt::AlignCenter);
    text->setProperty("papel", u"alerta"_qs);
    layout->addWidget(text);
    auto *buttons = new QHBoxLayout;
    auto *confirmButton = new QPushButton(u"Confirmar exclusão"_qs, this);
    confirmButton->setObjectName(u"btnConfirmar"_qs);
    confirmButton->setToolTip(u"Confirmar exclusão"_qs);
    auto *cancelButton = new QPushButton(u"Cancelar a Exclusão"_qs, this);
    cancelButton->setObjectName(u"btnCancelar"_qs);
    cancelButton->setToolTip(u"Cancelar a Exclusão"_qs);
    // Cancel is the default button, so Enter pressed in the box cancels rather than deletes.
    cancelButton->setDefault(true);
    buttons->addWidget(confirmButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    setMinimumWidth(420);
    adjustSize();
    connect(confirmButton, &QPushButton::clicked, this, &FrmDeletaRequisicao::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmDeletaRequisicao::confirm()
{
    // The dialog is accepted only on a true return from the guard. Otherwise the box stays open
    // with m_code unchanged, so the user can press Confirmar again.
    if (common::guarded(m_session.dialogs(), [&] { RequisitionDeletion(m_session).remove(m_code); }))
        accept();
}

} // namespace reception
