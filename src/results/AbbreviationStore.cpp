/*
 * Reads and writes the ABREV table through the executor: one exam's abbreviations, all of them,
 * inserting a trimmed record, and deleting by id. Each method runs a single statement with named
 * parameters, so the class keeps no state beyond the executor reference.
 */
#include "results/AbbreviationStore.h"

#include "common/UserError.h"
#include "data/Executor.h"

namespace results {

data::Rows AbbreviationStore::forExam(const QString &exam)
{
    // Sorting by descricao and then id keeps the order stable when two descriptions match.
    return m_db.query(QStringLiteral("select id, c_exame, c_abrev, descricao from abrev where c_exame = :vexame "
                                     "order by descricao, id"),
                      {{QStringLiteral("vexame"), exam}});
}

data::Rows AbbreviationStore::all()
{
    return m_db.query(QStringLiteral("select id, c_exame, c_abrev, descricao from abrev order by c_exame, id"));
}

void AbbreviationStore::add(const QString &exam, const QString &abbreviation, const QString &descricao,
                            const QString &codnet)
{
    // A code of only spaces counts as blank, and the check runs before any SQL, so a refused
    // record leaves the table untouched; codnet is stored as given, without trimming.
    if (exam.trimmed().isEmpty() || abbreviation.trimmed().isEmpty())
        throw common::Refusal(blankRecord());
    m_db.exec(QStringLiteral("insert into abrev (c_exame, c_abrev, descricao, codnet) "
                             "values (:vexame, :vabrev, :vdescricao, :vcodnet)"),
              {{QStringLiteral("vexame"), exam.trimmed()},
               {QStringLiteral("vabrev"), abbreviation.trimmed()},
               {QStringLiteral("vdescricao"), descricao.trimmed()},
               {QStringLiteral("vcodnet"), codnet}});
}

void AbbreviationStore::remove(qint64 id)
{
    m_db.exec(QStringLiteral("delete from abrev where id = :vid"), {{QStringLiteral("vid"), id}});
}

} // namespace results
