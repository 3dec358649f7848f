#pragma once

#include <QString>
#include <QStringList>

namespace data {

// An SQL text with its named parameters (":name") replaced by '?' markers, and the
// parameter names in the order of the markers (a name used twice appears twice).
struct PositionalSql
{
    QString sql;
    QStringList names; // lower case, without the colon
};

// Scans past string literals, quoted identifiers and comments, so a colon inside
// 'text' is not taken for a parameter.
PositionalSql toPositional(const QString &sql);

// Splits a script into statements, as isql does: ';' ends a statement unless
// "SET TERM" chose another terminator; comments and literals are respected.
// SET TERM lines themselves are not returned.
QStringList splitScript(const QString &script);

} // namespace data
