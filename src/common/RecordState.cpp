/*
 * Runs the record form's state machine over a Screen of callbacks. buttons() derives from mode and
 * row, and every move, insert or delete first passes through leave(), which either saves an
 * unsaved record through saveShown or refuses. A save may re-sort the list, so positions are found
 * again by key through rowOf.
 */
#include "common/RecordState.h"

#include "common/Dialogs.h"

#include <algorithm>

namespace common {

RecordState::RecordState(Dialogs &dialogs, Screen screen) : m_dialogs(dialogs), m_screen(std::move(screen)) {}

RecordState::Buttons RecordState::buttons() const
{
    Buttons b;
    const int count = m_screen.count();
    const bool inserting = m_mode == Mode::Inserting;
    b.first = b.previous = !inserting && m_row > 0;
    // With three rows and row 2 shown, next and last are off; with an empty list (row -1), all
    // four moves are off.
    b.next = b.last = !inserting && m_row >= 0 && m_row < count - 1;
    b.novo = !inserting;
    b.excluir = !inserting && m_row >= 0;
    b.gravar = b.cancelar = m_mode != Mode::Browsing;
    return b;
}

void RecordState::showRow(int row)
{
    const int count = m_screen.count();
    // Clamping lets remove() pass the deleted row: after deleting the last of three rows, the new
    // last row, 1, is shown.
    m_row = count == 0 ? -1 : std::clamp(row, 0, count - 1);
    m_mode = Mode::Browsing;
    m_typed = false;
    m_screen.show(m_row);
}

void RecordState::start(const QVariant &key)
{
    const int row = key.isNull() ? 0 : m_screen.rowOf(key);
    showRow(row < 0 ? 0 : row);
}

void RecordState::edited()
{
    if (m_mode == Mode::Inserting)
        m_typed = true;
    else if (m_row >= 0)
        m_mode = Mode::Editing;
}

bool RecordState::leave()
{
    if (m_mode == Mode::Browsing)
        return true;
    // Going back to m_row shows again the record that was shown before Novo.
    if (m_mode == Mode::Inserting && !m_typed) {
        showRow(m_row);
        return true;
    }
    const QVariant key = saveShown();
    if (key.isNull())
        return false;
    m_mode = Mode::Browsing;
    m_typed = false;
    // The save reloaded and may have re-sorted the list, so the row is found again by key.
    m_row = m_screen.rowOf(key);
    return true;
}

QVariant RecordState::saveShown()
{
    if (!m_screen.isComplete()) {
        m_dialogs.warn(m_screen.incompleteMessage);
        return {};
    }
    return m_screen.save();
}

bool RecordState::moveTo(int row)
{
    if (m_mode == Mode::Inserting || row < 0 || row >= m_screen.count())
        return false;
    if (row == m_row && m_mode == Mode::Browsing)
        return true;
    // The key is taken before leave(), because saving may reorder the rows and row would then name
    // another record.
    const QVariant target = m_screen.keyAt(row);
    if (!leave())
        return false;
    const int now = m_screen.rowOf(target);
    showRow(now < 0 ? m_row : now);
    return true;
}

bool RecordState::insert()
{
    if (m_mode == Mode::Inserting || !leave())
        return false;
    m_mode = Mode::Inserting;
    m_typed = false;
    m_screen.show(-1);
    return true;
}

bool RecordState::save()
{
    if (m_mode == Mode::Browsing)
        return true;
    const QVariant key = saveShown();
    if (key.isNull())
        return false;
    start(key);
    return true;
}

void RecordState::cancel()
{
    if (m_mode == Mode::Browsing)
        return;
    const QVariant key = m_row >= 0 ? m_screen.keyAt(m_row) : QVariant();
    m_screen.reload();
    start(key);
}

bool RecordState::remove()
{
    if (m_mode == Mode::Inserting || m_row < 0)
        return false;
    if (!m_dialogs.ask(m_screen.deleteQuestion()))
        return false;
    const int row = m_row;
    m_screen.remove();
    showRow(row);
    return true;
}

} // namespace common
