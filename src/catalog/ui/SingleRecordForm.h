#pragma once

#include "data/Rows.h"

#include <QObject>

#include <functional>

class Dialogs;
class QAbstractButton;
class QDialog;
namespace common { class RecordForm; }

namespace catalog {

class RecordFields;

// A form opened from a list on one record, stored or new, with "Gravar", "Cancelar" and
// "Excluir": the record component over that single record. "Cancelar" discards and closes,
// "Excluir" asks and closes after deleting; closing the window follows the rule for
// leaving an unsaved record.
class SingleRecordForm : public QObject
{
    Q_OBJECT
public:
    struct Config
    {
        std::function<data::Rows(int id)> load;                       // the stored row
        std::function<QVariantMap()> newValues;                       // what a new record shows
        std::function<bool(const QVariantMap &values)> isComplete;
        QString incompleteMessage;
        std::function<int(int id, QVariantMap &values)> save;        // returns the ID
        std::function<QString(const QVariantMap &values)> deleteQuestion;
        std::function<void(int id)> remove;
        bool closeAfterSave = false;
        bool closeAfterDeleteQuestion = false; // "Excluir" closes the form whatever the answer
        std::function<void()> shown;                                  // after a record is shown
    };
    struct Buttons
    {
        QAbstractButton *gravar = nullptr;
        QAbstractButton *cancelar = nullptr;
        QAbstractButton *excluir = nullptr;
    };

    SingleRecordForm(Dialogs &dialogs, QDialog *screen, RecordFields *fields, Config config, Buttons buttons);

    // Shows the stored record of that ID, or a new one for 0.
    void open(int id);
    int id() const { return m_id; }
    const data::Rows &row() const { return m_row; }
    // The rule for leaving: true when the way is free (a complete record saved first).
    bool leave();
    common::RecordForm *form() const { return m_form; }

public:
    void updateButtons();

private:
    void show(int row);

    Dialogs &m_dialogs;
    QDialog *m_screen;
    RecordFields *m_fields;
    Config m_config;
    common::RecordForm *m_form;
    int m_id = 0;
    data::Rows m_row;
    QAbstractButton *m_cancelar = nullptr;
    QAbstractButton *m_excluir = nullptr;
};

} // namespace catalog
