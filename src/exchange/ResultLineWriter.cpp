#include "exchange/ResultLineWriter.h"

#include "data/RequisitionWrite.h"

namespace exchange {

const QList<ResultLineWriter::Line> &ResultLineWriter::linesOf(const QString &codigoInt)
{
    auto found = m_lines.find(codigoInt);
    if (found != m_lines.end())
        return *found;
    QList<Line> lines;
    if (!data::RequisitionWrite::lockIn(m_tx, codigoInt).isEmpty()) {
        const data::Rows rows = m_tx.query(
            QStringLiteral("select r.id, r.c_exame, r.%1 as chave, r.codigo_int, r.resultado, r.resultado1, r.interface, d.dep "
                           "from result r left join resultdia d on (d.codigo_int = r.codigo_int and d.c_exame = r.c_exame) "
                           "where r.codigo_int = :vcodigoint order by r.id")
                .arg(m_keyColumn),
            {{QStringLiteral("vcodigoint"), codigoInt}});
        for (int i = 0; i < rows.size(); ++i)
            lines.append({rows.value(i, QStringLiteral("ID")), rows.text(i, QStringLiteral("C_EXAME")),
                          rows.text(i, QStringLiteral("CHAVE")), rows.text(i, QStringLiteral("DEP")) == u"X",
                          rows.record(i)});
    }
    return *m_lines.insert(codigoInt, lines);
}

ResultLineWriter::Result ResultLineWriter::store(const QString &codigoInt, const QString &cExame, const QString &key,
                                                 const QString &value)
{
    if (codigoInt.isEmpty() || cExame.isEmpty())
        return {};
    const QList<Line> &lines = linesOf(codigoInt);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &line = lines.at(i);
        if (line.cExame != cExame || line.key != key)
            continue;
        Result result{line.released ? Outcome::Released : Outcome::Stored, line.before};
        if (!line.released) {
            m_tx.exec(QStringLiteral("update result set resultado = :vresultado where id = :vid"),
                      {{QStringLiteral("vresultado"), value}, {QStringLiteral("vid"), line.id}});
            m_lines[codigoInt][i].before.insert(QStringLiteral("RESULTADO"), value);
        }
        return result;
    }
    return {};
}

} // namespace exchange
