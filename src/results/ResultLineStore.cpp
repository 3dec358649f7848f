/*
 * Loads an exam's RESULT lines as FormulaLine values (ID, TIPO, VARIAVEL, FORMULA, RESULTADO,
 * RESULTADO1) and writes one chosen value back by ID. It uses the executor it was given, so
 * whether the writes join a transaction or a lock is up to the caller.
 */
#include "results/ResultLineStore.h"

#include "data/Executor.h"

namespace results {

QList<FormulaLine> ResultLineStore::formulaLines(const QString &codigoInt, const QString &exam, Order order)
{
    // Controle sorts by CONTROLE and then ID; every other Order value sorts by ID alone.
    const QString sql = order == Order::Controle
        ? QStringLiteral("select id, tipo, variavel, formula, resultado, resultado1 from result "
                         "where codigo_int = :vpac and c_exame = :vexame order by controle, id")
        : QStringLiteral("select id, tipo, variavel, formula, resultado, resultado1 from result "
                         "where codigo_int = :vpac and c_exame = :vexame order by id");
    const data::Rows rows = m_db.query(sql, {{QStringLiteral("vpac"), codigoInt}, {QStringLiteral("vexame"), exam}});
    QList<FormulaLine> lines;
    lines.reserve(rows.size());
    for (int r = 0; r < rows.size(); ++r)
        lines << FormulaLine{rows.value(r, 0).toLongLong(), rows.text(r, QStringLiteral("TIPO")), rows.text(r, QStringLiteral("VARIAVEL")),
                             rows.text(r, QStringLiteral("FORMULA")), rows.text(r, QStringLiteral("RESULTADO")),
                             rows.text(r, QStringLiteral("RESULTADO1"))};
    return lines;
}

void ResultLineStore::storeValue(const FormulaLine &line, FormulaRun::Column column)
{
    // Two fixed statements: the column is chosen here, never taken from outside.
    const bool second = column == FormulaRun::Column::Resultado1;
    // The value comes from the line's own field for that column, so the caller must set resultado
    // or resultado1 before calling.
    m_db.exec(second ? QStringLiteral("update result set resultado1 = :vvalor where id = :vid")
                     : QStringLiteral("update result set resultado = :vvalor where id = :vid"),
              {{QStringLiteral("vvalor"), second ? line.resultado1 : line.resultado}, {QStringLiteral("vid"), line.id}});
}

} // namespace results
