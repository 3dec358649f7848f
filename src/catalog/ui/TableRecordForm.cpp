/*
 * Lets common::RecordState drive a form over every row of a small table. Config.read loads the
 * rows, and the state moves between them by index and keys them by their ID column. show sets m_id
 * from the row shown, and save and remove re-read the whole table afterwards.
 */
#include "catalog/ui/TableRecordForm.h"

#include "catalog/ui/RecordFields.h"

namespace catalog {

using namespace Qt::StringLiterals;

TableRecordForm::TableRecordForm(Dialogs &dialogs, QObject *parent, RecordFields *fields, Config config,
                                 common::RecordForm::Buttons buttons)
    : QObject(parent), m_fields(fields), m_config(std::move(config))
{
    common::RecordState::Screen s;
    s.count = [this] { return int(m_rows.size()); };
    s.keyAt = [this](int row) { return m_rows.value(row, u"ID"_s); };
    s.rowOf = [this](const QVariant &id) { return rowOf(id); };
    s.show = [this](int row) {
        // A new record leaves m_id as 0, and save receives that 0.
        m_id = row >= 0 ? m_rows.value(row, u"ID"_s).toInt() : 0;
        m_fields->load(m_rows, row, row < 0 && m_config.newValues ? m_config.newValues() : QVariantMap());
        if (m_config.shown)
            m_config.shown(row);
    };
    s.isComplete = [this] { return m_config.isComplete(m_fields->read()); };
    s.save = [this]() -> QVariant {
        QVariantMap values = m_fields->read();
        m_id = m_config.save(m_id, values);
        m_rows = m_config.read();
        return m_id;
    };
    s.reload = [this] { m_rows = m_config.read(); };
    s.remove = [this] {
        m_config.remove(m_id);
        m_rows = m_config.read();
    };
    // deleteQuestion receives the rows and the position of the current ID.
    s.deleteQuestion = [this] { return m_config.deleteQuestion(m_rows, rowOf(m_id)); };
    s.incompleteMessage = m_config.incompleteMessage;
    m_form = new common::RecordForm(dialogs, std::move(s), buttons, this);
    m_fields->edited = [this] {
        m_form->state().edited();
        m_form->updateButtons();
    };
}

void TableRecordForm::start()
{
    m_form->run([this] {
        m_rows = m_config.read();
        m_form->state().start();
        return true;
    });
}

bool TableRecordForm::leave()
{
    return m_form->run([this] { return m_form->state().leave(); });
}

int TableRecordForm::rowOf(const QVariant &id) const
{
    // A linear search comparing QVariants. It returns -1 when the ID is not present.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.value(i, u"ID"_s) == id)
            return i;
    return -1;
}

} // namespace catalog
