/*
 * Edits one stored appointment by its ID. The constructor reads the row into the form. save writes
 * the form back under the same ID and emits saved on success, without closing the dialog.
 */
#include "office/ui/FrmAgendaEdit.h"

#include "office/ui/AppointmentButtons.h"
#include "office/ui/AppointmentForm.h"
#include "office/ui/ScreenParts.h"

#include "common/ui/ErrorGuard.h"
#include "session/Session.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>

namespace office {

FrmAgendaEdit::FrmAgendaEdit(session::Session &session, qint64 id, QWidget *parent)
    : QDialog(parent), m_session(session), m_service(session), m_id(id)
{
    setObjectName(QStringLiteral("FrmAgendaEdit"));
    auto *layout = new QVBoxLayout(this);
    addTitleBand(this, layout, QStringLiteral("C A D A S T R O  D A  A G E N D A"));
    m_form = new AppointmentForm(session.dialogs(), this);
    layout->addWidget(m_form, 1);
    AppointmentButtons *buttons = addAppointmentButtons(this, layout);
    connect(buttons->gravar, &QAbstractButton::clicked, this, &FrmAgendaEdit::save);
    connect(buttons->cancelar, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(buttons->sair, &QAbstractButton::clicked, this, &QDialog::reject);
    // A failed read shows its error and the dialog still opens with a blank form.
    common::guarded(session.dialogs(), [&] { m_form->setValues(m_service.read(id).record(0)); });
    resize(900, 480);
}

void FrmAgendaEdit::save()
{
    // saved is emitted only when update returned, so listeners reload only after a real store.
    if (common::guarded(m_session.dialogs(), [&] { m_service.update(m_id, m_form->values()); }))
        emit saved();
}

} // namespace office
