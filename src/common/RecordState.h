#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class Dialogs;

namespace common {

// Where a record form stands (users, posts ...): which row of its list is shown, whether
// that record is being edited or is a new one, which buttons may act, and the one rule
// for moving away from a record not yet saved: a complete record is saved first, an
// incomplete one is never saved silently and the move is refused with the screen's
// message; a new record nothing was typed into is simply dropped. No widgets: the
// record form component drives it and follows buttons().
class RecordState
{
public:
    enum class Mode { Browsing, Editing, Inserting };

    // What the screen supplies. Rows are those of the screen's list; a key names a row
    // across a reload, since saving may re-sort the list.
    struct Screen
    {
        std::function<int()> count;                       // rows in the list now
        std::function<QVariant(int row)> keyAt;           // key of a row (its ID)
        std::function<int(const QVariant &key)> rowOf;    // row of a key after a reload; -1 when gone
        std::function<void(int row)> show;                // shows a stored row; -1: a blank new record
        std::function<bool()> isComplete;                 // the fields the screen requires are filled
        std::function<QVariant()> save;                   // posts the shown record, reloads the list and
                                                          // returns the record's key; null: not saved
                                                          // (the screen has said why)
        std::function<void()> reload;                     // reads the list again (after Cancelar)
        std::function<void()> remove;                     // deletes the shown record and reloads the list
        std::function<QString()> deleteQuestion;          // the Yes/No question naming the record
        QString incompleteMessage;                        // e.g. "Não posso gravar um registro incompleto!"
    };

    // Which buttons may act now.
    struct Buttons
    {
        bool first = false, previous = false, next = false, last = false;
        bool novo = false, gravar = false, cancelar = false, excluir = false;
        bool operator==(const Buttons &) const = default;
    };

    RecordState(Dialogs &dialogs, Screen screen);

    Mode mode() const { return m_mode; }
    int row() const { return m_row; }
    Buttons buttons() const;

    // The list was read: shows the row of key (the first row when it is gone).
    void start(const QVariant &key = {});
    // The user typed into a field of the record.
    void edited();
    // The rule for leaving the shown record; true when the way is free.
    bool leave();

    bool moveTo(int row);
    bool first() { return moveTo(0); }
    bool previous() { return moveTo(m_row - 1); }
    bool next() { return moveTo(m_row + 1); }
    bool last() { return moveTo(m_screen.count() - 1); }

    bool insert();   // "Novo"
    bool save();     // "Gravar"
    void cancel();   // "Cancelar"
    bool remove();   // "Excluir", after its question

private:
    void showRow(int row);
    // Saves the shown record when it is complete (else says why); its key, or null.
    QVariant saveShown();

    Dialogs &m_dialogs;
    Screen m_screen;
    Mode m_mode = Mode::Browsing;
    int m_row = -1;         // the row shown, or the row to return to while inserting
    bool m_typed = false;   // something was typed into the new record
};

} // namespace common
