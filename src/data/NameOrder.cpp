/*
 * Maps list columns to the NOME_ORDEM key for the five tables that keep one, maps such a key back
 * to NOME, and builds the SQL that turns a parameter into that key.
 */
#include "data/NameOrder.h"

#include <QStringList>

namespace data {

namespace {
// The tables whose schema keeps NOME_ORDEM beside NOME.
const QStringList &keyedTables()
{
    static const QStringList tables{QStringLiteral("PACIENTE"), QStringLiteral("EXAME"), QStringLiteral("CONVENIO"),
                                    QStringLiteral("MEDICO"), QStringLiteral("EMPRESA")};
    return tables;
}
const QString kKeySuffix = QStringLiteral("_ORDEM");
} // namespace

QString orderColumn(const QString &table, const QString &column)
{
    // Only the first word counts, so "paciente p" gives PACIENTE, and NOME in any letter case on
    // such a table becomes NOME_ORDEM.
    const QString name = table.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    if (column.compare(QStringLiteral("NOME"), Qt::CaseInsensitive) == 0 && keyedTables().contains(name))
        return QStringLiteral("NOME") + kKeySuffix;
    return column;
}

QString nameOfKey(const QString &keyColumn)
{
    return keyColumn.compare(QStringLiteral("NOME") + kKeySuffix, Qt::CaseInsensitive) == 0 ? QStringLiteral("NOME")
                                                                                           : QString();
}

QString keyOfParameter(const QString &parameter)
{
    // With "kprefix" this gives ordem_alfabetica(:kprefix).
    return QStringLiteral("ordem_alfabetica(:%1)").arg(parameter);
}

} // namespace data
