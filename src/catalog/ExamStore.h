#pragma once

#include "data/Rows.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace data { class Executor; }

namespace catalog {

// The exam catalog (EXAME) as the exam screens read and write it. Values travel by
// column name; only the columns the exam form edits are ever written.
class ExamStore
{
public:
    explicit ExamStore(data::Executor &db) : m_db(db) {}

    // The columns "Gravar" writes: the exam form's fields.
    static const QStringList &editableColumns();

    // "Select * from exame" in the order asked (a column of EXAME; empty: by name).
    data::Rows list(const QString &orderColumn = {}, bool descending = false);
    // The active exams, "order by c_exame" (what the reception may order).
    data::Rows listActive();
    data::Rows find(const QString &code);
    bool exists(const QString &code);

    // A new exam, written with its first report line (limits 0, not shown) in one go when
    // the store runs inside a Transaction. Boxes left empty take the catalog's defaults;
    // ATIVO is left to the database.
    void insert(const QVariantMap &values, const QString &codnet);
    void update(int id, const QVariantMap &values);

    // The exam row only: its report lines, abbreviations and observation stay.
    void removeExamOnly(const QString &code);
    // Abbreviations, report lines and the exam, in that order.
    void removeWithLines(const QString &code);

    // 'S' becomes 'N'; anything else (empty included) becomes 'S'.
    static QString switchedActive(const QVariant &ativo);
    void switchActive(const QString &code);

    // The lists the exam form offers.
    data::Rows sections();
    data::Rows priceTables();
    data::Rows materials();
    data::Rows tubes();

private:
    static QVariantMap withDefaults(QVariantMap values);
    data::Executor &m_db;
};

} // namespace catalog
