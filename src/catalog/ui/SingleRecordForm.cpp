/*
 * Lets common::RecordState drive a form over a single record. The Screen callbacks report a count
 * of 0 or 1 from m_id, use m_id as the key, and load m_row into RecordFields. Config supplies
 * load, save and remove. After a save the returned ID is kept and the row is re-read. RecordForm
 * binds Gravar, while Cancelar and Excluir are handled here because they close the dialog. An m_id
 * of 0 means no stored record.
 */
#include "catalog/ui/SingleRecordForm.h"

#include "catalog/ui/RecordFields.h"
#include "common/Dialogs.h"
#include "common/ui/RecordForm.h"

#include <QAbstractButton>
#include <QDialog>

namespace catalog {

SingleRecordForm::SingleRecordForm(Dialogs &dialogs, QDialog *screen, RecordFields *fields, Config config,
                                   Buttons buttons)
    : QObject(screen), m_dialogs(dialogs), m_screen(screen), m_fields(fields), m_config(std::move(config))
{
    common::RecordState::Screen s;
    s.count = [this] { return m_id == 0 ? 0 : 1; };
    s.keyAt = [this](int) { return QVariant(m_id); };
    // Only the current, nonzero ID is row 0. Anything else is -1.
    s.rowOf = [this](const QVariant &id) { return id.toInt() == m_id && m_id != 0 ? 0 : -1; };
    s.show = [this](int row) { show(row); };
    s.isComplete = [this] { return m_config.isComplete(m_fields->read()); };
    s.save = [this]() -> QVariant {
        QVariantMap values = m_fields->read();
        m_id = m_config.save(m_id, values);
        // Re-read so m_row holds what the database stored.
        m_row = m_config.load(m_id);
        return m_id;
    };
    s.reload = [this] { m_row = m_id == 0 ? data::Rows() : m_config.load(m_id); };
    s.remove = [this] {
        m_config.remove(m_id);
        m_id = 0;
        // The count drops to 0, which leaves no stored record.
        m_row = {};
    };
    s.deleteQuestion = [this] { return m_config.deleteQuestion(m_fields->read()); };
    s.incompleteMessage = m_config.incompleteMessage;
    // "Cancelar" and "Excluir" end the form, so they are run here rather than bound.
    m_form = new common::RecordForm(dialogs, std::move(s), {.gravar = buttons.gravar, .excluir = nullptr}, this);
    // Typing marks the state as edited and refreshes the buttons.
    m_fields->edited = [this] {
        m_form->state().edited();
        updateButtons();
    };
    if (buttons.gravar)
        connect(buttons.gravar, &QAbstractButton::clicked, this, [this] {
            updateButtons();
            // Closes, accepted, only when the form is browsing a stored record, meaning nothing is
            // pending after the click.
            if (m_config.closeAfterSave && m_form->state().mode() == common::RecordState::Mode::Browsing && m_id != 0)
                m_screen->done(QDialog::Accepted);
        });
    // Discards whatever was typed: the leaving rule of the window's own close is not asked.
    if (buttons.cancelar)
        connect(buttons.cancelar, &QAbstractButton::clicked, this, [this] { m_screen->done(QDialog::Rejected); });
    if (buttons.excluir)
        connect(buttons.excluir, &QAbstractButton::clicked, this, [this] {
            // A completed removal closes the dialog accepted. A declined one closes it rejected
            // only with closeAfterDeleteQuestion; otherwise the form stays open.
            const bool removed = m_form->run([this] { return m_form->state().remove(); });
            if (removed || m_config.closeAfterDeleteQuestion)
                m_screen->done(removed ? QDialog::Accepted : QDialog::Rejected);
        });
    m_excluir = buttons.excluir;
    m_cancelar = buttons.cancelar;
}

void SingleRecordForm::open(int id)
{
    // Set before run so that load uses it.
    m_id = id;
    m_form->run([this] {
        m_row = m_id == 0 ? data::Rows() : m_config.load(m_id);
        // An ID that no longer loads a row is treated as a new record.
        if (m_id != 0 && m_row.isEmpty())
            m_id = 0;
        if (m_id == 0)
            return m_form->state().insert();
        m_form->state().start(m_id);
        return true;
    });
    updateButtons();
}

void SingleRecordForm::show(int row)
{
    // A negative row shows a new record filled from newValues. Any other row shows m_row's only
    // row, index 0.
    m_fields->load(m_row, row < 0 ? -1 : 0, row < 0 && m_config.newValues ? m_config.newValues() : QVariantMap());
    if (m_config.shown)
        m_config.shown();
}

bool SingleRecordForm::leave()
{
    return m_form->run([this] { return m_form->state().leave(); });
}

// "Cancelar" always closes; "Excluir" needs a stored record.
void SingleRecordForm::updateButtons()
{
    m_form->updateButtons();
    if (m_cancelar)
        m_cancelar->setEnabled(true);
    if (m_excluir)
        m_excluir->setEnabled(m_id != 0 && m_form->state().mode() != common::RecordState::Mode::Inserting);
}

} // namespace catalog
