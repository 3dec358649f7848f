#pragma once

#include "common/RecordState.h"

#include <QObject>

class QAbstractButton;
class QLineEdit;

namespace common {

// The record component: ties a form's buttons and edits to a RecordState. Each button
// runs its step through the error guard and every step leaves the buttons enabled as
// the state allows. Any button may be missing from a screen.
class RecordForm : public QObject
{
    Q_OBJECT
public:
    struct Buttons
    {
        QAbstractButton *first = nullptr;
        QAbstractButton *previous = nullptr;
        QAbstractButton *next = nullptr;
        QAbstractButton *last = nullptr;
        QAbstractButton *novo = nullptr;
        QAbstractButton *gravar = nullptr;
        QAbstractButton *cancelar = nullptr;
        QAbstractButton *excluir = nullptr;
    };

    RecordForm(Dialogs &dialogs, RecordState::Screen screen, Buttons buttons, QObject *parent);

    // Typing into these edits puts the record in editing.
    void watch(const QList<QLineEdit *> &edits);
    // Loading values into the edits is not typing.
    void setLoading(bool loading) { m_loading = loading; }

    RecordState &state() { return m_state; }
    // Runs a step of the state through the error guard and updates the buttons.
    bool run(const std::function<bool()> &step);
    void updateButtons();

private:
    void bind(QAbstractButton *button, std::function<bool()> step);

    Dialogs &m_dialogs;
    RecordState m_state;
    Buttons m_buttons;
    bool m_loading = false;
};

} // namespace common
