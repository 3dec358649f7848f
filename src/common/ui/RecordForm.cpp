/*
 * Wires each button a screen passes to one step of its RecordState. Each step runs inside
 * guarded() with the form's Dialogs. After every step and every typed edit, the buttons are
 * enabled from RecordState::buttons(). Edits registered with watch() mark the state as edited
 * unless setLoading(true) is on, so values put into the boxes by code do not count as typing.
 */
#include "common/ui/RecordForm.h"

#include "common/ui/ErrorGuard.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace common {

RecordForm::RecordForm(Dialogs &dialogs, RecordState::Screen screen, Buttons buttons, QObject *parent)
    : QObject(parent), m_dialogs(dialogs), m_state(dialogs, std::move(screen)), m_buttons(buttons)
{
    bind(m_buttons.first, [this] { return m_state.first(); });
    bind(m_buttons.previous, [this] { return m_state.previous(); });
    bind(m_buttons.next, [this] { return m_state.next(); });
    bind(m_buttons.last, [this] { return m_state.last(); });
    bind(m_buttons.novo, [this] { return m_state.insert(); });
    bind(m_buttons.gravar, [this] { return m_state.save(); });
    // Cancel has no result of its own, so its lambda returns true to fit the bool step that bind
    // and run expect.
    bind(m_buttons.cancelar, [this] {
        m_state.cancel();
        return true;
    });
    bind(m_buttons.excluir, [this] { return m_state.remove(); });
}

void RecordForm::bind(QAbstractButton *button, std::function<bool()> step)
{
    // The connection uses this form as its context, so clicks stop reaching run once the form is
    // destroyed.
    if (button)
        connect(button, &QAbstractButton::clicked, this, [this, step] { run(step); });
}

void RecordForm::watch(const QList<QLineEdit *> &edits)
{
    for (QLineEdit *edit : edits)
        connect(edit, &QLineEdit::textEdited, this, [this] {
            if (m_loading)
                return;
            m_state.edited();
            updateButtons();
        });
}

bool RecordForm::run(const std::function<bool()> &step)
{
    bool done = false;
    // done is set only if step returns normally, so a step that throws leaves it false.
    guarded(m_dialogs, [&] { done = step(); });
    // The buttons are refreshed whether or not the step succeeded, so they always match the state
    // the step left behind.
    updateButtons();
    return done;
}

void RecordForm::updateButtons()
{
    const RecordState::Buttons b = m_state.buttons();
    // Each widget is paired with its flag by position, and a null widget is skipped below.
    const std::pair<QAbstractButton *, bool> all[] = {
        {m_buttons.first, b.first},   {m_buttons.previous, b.previous}, {m_buttons.next, b.next},
        {m_buttons.last, b.last},     {m_buttons.novo, b.novo},         {m_buttons.gravar, b.gravar},
        {m_buttons.cancelar, b.cancelar}, {m_buttons.excluir, b.excluir}};
    for (const auto &[button, enabled] : all)
        if (button)
            button->setEnabled(enabled);
}

} // namespace common
