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

// The column that the '?' marker number `marker` (from 0) of a positional statement is
// written to or compared with, upper case: by place in "insert into t (a, b) values (?, ?)",
// or the column before "=", "<>", "like", "starting with" ... ("set a = ?", "where a = ?").
// Empty when the text does not tell.
QString columnOfMarker(const QString &positionalSql, int marker);

// Splits a script into statements, as isql does: ';' ends a statement unless
// "SET TERM" chose another terminator; comments and literals are respected.
// SET TERM lines themselves are not returned.
QStringList splitScript(const QString &script);

} // namespace data
