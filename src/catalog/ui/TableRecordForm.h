#pragma once

#include "common/ui/RecordForm.h"
#include "data/Rows.h"

#include <functional>

namespace catalog {

class RecordFields;

// The record component over every row of a small table (price tables, tubes): the rows
// are read whole, one is shown in the fields, and Novo/Gravar/Cancelar/Excluir and the
// moves follow the component's rules.
class TableRecordForm : public QObject
{
    Q_OBJECT
public:
    struct Config
    {
        std::function<data::Rows()> read;
        std::function<QVariantMap()> newValues; // what a new record shows
        std::function<bool(const QVariantMap &values)> isComplete;
        QString incompleteMessage;
        std::function<int(int id, QVariantMap &values)> save; // returns the ID
        std::function<QString(const data::Rows &rows, int row)> deleteQuestion;
        std::function<void(int id)> remove;
        std::function<void(int row)> shown; // after a row (-1: a new record) is shown
    };

    TableRecordForm(Dialogs &dialogs, QObject *parent, RecordFields *fields, Config config,
                    common::RecordForm::Buttons buttons);

    // Reads the rows and shows the first.
    void start();
    bool leave();
    const data::Rows &rows() const { return m_rows; }
    common::RecordForm *form() const { return m_form; }

private:
    int rowOf(const QVariant &id) const;

    RecordFields *m_fields;
    Config m_config;
    common::RecordForm *m_form;
    data::Rows m_rows;
    int m_id = 0;
};

} // namespace catalog
