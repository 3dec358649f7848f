/*
 * Writes returned values into RESULT inside a caller's transaction. linesOf loads and caches a
 * requisition's lines on first use. store matches a value to a line by exam and key column and
 * queues it unless the line is released. flush then writes the queue in batched UPDATEs. flush
 * must run before the transaction commits, because store alone changes nothing in the database.
 */
#include "exchange/ResultLineWriter.h"

#include "data/RequisitionWrite.h"

#include <algorithm>

namespace exchange {

const QList<ResultLineWriter::Line> &ResultLineWriter::linesOf(const QString &codigoInt)
{
    auto found = m_lines.find(codigoInt);
    if (found != m_lines.end())
        return *found;
    QList<Line> lines;
    // An empty row from lockIn leaves an empty list cached, so later values for that requisition
    // find no line without another query.
    if (!data::RequisitionWrite::lockIn(m_tx, codigoInt).isEmpty()) {
        const data::Rows rows = m_tx.query(
            QStringLiteral("select r.id, r.c_exame, r.%1 as chave, r.codigo_int, r.resultado, r.resultado1, r.interface, d.dep "
                           "from result r left join resultdia d on (d.codigo_int = r.codigo_int and d.c_exame = r.c_exame) "
                           "where r.codigo_int = :vcodigoint")
                .arg(m_keyColumn),
            {{QStringLiteral("vcodigoint"), codigoInt}});
        for (int i = 0; i < rows.size(); ++i)
            lines.append({rows.value(i, QStringLiteral("ID")), rows.text(i, QStringLiteral("C_EXAME")),
                          rows.text(i, QStringLiteral("CHAVE")), rows.text(i, QStringLiteral("DEP")) == u"X",
                          rows.record(i)});
        // In written order, sorted here: ordering by ID in the query would make the server
        // walk the whole table's primary key instead of the requisition's index.
        std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) { return a.id.toLongLong() < b.id.toLongLong(); });
    }
    return *m_lines.insert(codigoInt, lines);
}

ResultLineWriter::Result ResultLineWriter::store(const QString &codigoInt, const QString &cExame, const QString &key,
                                                 const QString &value)
{
    // Empty requisition or exam codes return the default Result without touching the database.
    if (codigoInt.isEmpty() || cExame.isEmpty())
        return {};
    const QList<Line> &lines = linesOf(codigoInt);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &line = lines.at(i);
        // Only the first line, in ID order, matching both exam and key takes the value.
        if (line.cExame != cExame || line.key != key)
            continue;
        // The Result carries the line's row as it was before this value, so callers see the
        // previous RESULTADO.
        Result result{line.released ? Outcome::Released : Outcome::Stored, line.before};
        if (!line.released) {
            m_pending.insert(line.id.toLongLong(), value);
            // The cached row is updated too, so a second value for the same line reports the first
            // as its previous one; the queue keeps only the last value per ID.
            m_lines[codigoInt][i].before.insert(QStringLiteral("RESULTADO"), value);
        }
        return result;
    }
    return {};
}

void ResultLineWriter::flush()
{
    // Each statement binds two parameters per line; for example, 120 queued values make three
    // UPDATEs of 50, 50 and 20 lines.
    constexpr int kLinesPerStatement = 50;
    QList<qint64> ids = m_pending.keys();
    // Sorting the IDs gives the updates a fixed order.
    std::sort(ids.begin(), ids.end());
    for (qsizetype first = 0; first < ids.size(); first += kLinesPerStatement) {
        const qsizetype count = std::min<qsizetype>(kLinesPerStatement, ids.size() - first);
        QStringList whens, keys;
        data::Params params;
        for (qsizetype i = 0; i < count; ++i) {
            const QString n = QString::number(i);
            // The CASE maps each id to its value, and the cast fixes the bound value's type as
            // varchar(80).
            whens << QStringLiteral("when :i%1 then cast(:v%1 as varchar(80))").arg(n);
            keys << QStringLiteral(":i") + n;
            params.insert(QStringLiteral("i") + n, ids.at(first + i));
            params.insert(QStringLiteral("v") + n, m_pending.value(ids.at(first + i)));
        }
        m_tx.exec(QStringLiteral("update result set resultado = case id %1 end where id in (%2)")
                      .arg(whens.join(u' '), keys.join(QStringLiteral(", "))),
                  params);
    }
    // Clearing the queue lets the writer be flushed again without repeating values.
    m_pending.clear();
}

} // namespace exchange
