/*
 * Rewrites SQL text for positional binding and reads it back: toPositional turns each ':name'
 * parameter into a '?' marker and lists the names in marker order, columnOfMarker finds which
 * column a given marker feeds, and splitScript cuts a script into statements. All three scans
 * share skipOpaque, which jumps over quoted literals, quoted identifiers and comments, so a colon,
 * '?' or terminator inside them is left alone. columnOfMarker expects toPositional's output;
 * splitScript works on its own.
 */
#include "data/SqlText.h"

#include <QRegularExpression>

namespace data {
namespace {

// A parameter name must begin with a letter or underscore, so a colon followed by a digit, a blank
// or '=' is copied unchanged.
bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
// '$' and digits are accepted only after the first character of a name.
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// Index just past a literal, quoted identifier or comment that starts at i; i when none does.
qsizetype skipOpaque(const QString &s, qsizetype i)
{
    const qsizetype n = s.size();
    const QChar c = s.at(i);
    // Both quote kinds follow one rule: the span ends at the first lone closing quote, and a
    // doubled quote (as in 'it''s') stays inside. An unterminated literal runs to the end of the
    // text.
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < n) {
            if (s.at(j) == c) {
                if (j + 1 < n && s.at(j + 1) == c) { // doubled quote inside the literal
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    }
    // A '--' comment ends just past its newline, so the newline is consumed with it; with no
    // newline it runs to the end.
    if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
        const qsizetype end = s.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? n : end + 1;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
        const qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    // Returning i unchanged is how callers tell that no opaque span starts here.
    return i;
}

} // namespace

PositionalSql toPositional(const QString &sql)
{
    PositionalSql out;
    // The result is never longer than the input, because each ':name' of two or more characters
    // shrinks to a single '?'.
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype past = skipOpaque(sql, i);
        if (past != i) {
            out.sql += QStringView(sql).mid(i, past - i);
            i = past;
            continue;
        }
        const QChar c = sql.at(i);
        // Example: "where id = :VId and x = 'a:b'" becomes "where id = ? and x = 'a:b'" with names
        // ["vid"]; the colon inside the literal was already skipped by skipOpaque.
        if (c == QLatin1Char(':') && i + 1 < n && isIdentStart(sql.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && isIdentChar(sql.at(j)))
                ++j;
            out.names << sql.mid(i + 1, j - i - 1).toLower();
            out.sql += QLatin1Char('?');
            i = j;
            continue;
        }
        out.sql += c;
        ++i;
    }
    return out;
}

QString columnOfMarker(const QString &positionalSql, int marker)
{
    const QString &s = positionalSql;
    // Where each marker is, and how deep in parentheses, skipping literals and comments.
    qsizetype at = -1;
    int seen = 0;
    // The loop stops as soon as the marker is found. Markers inside literals and comments are not
    // counted: in "a = '?' and b = ? and c = ?", marker 1 is the one after c.
    for (qsizetype i = 0; i < s.size() && at < 0;) {
        const qsizetype past = skipOpaque(s, i);
        if (past != i) {
            i = past;
            continue;
        }
        // The post-increment compares the count before this marker, so marker 0 is the first '?'
        // found.
        if (s.at(i) == QLatin1Char('?') && seen++ == marker)
            at = i;
        ++i;
    }
    if (at < 0)
        return {};

    // The capture is the column list, and capturedEnd() lies just past "values (". The table name
    // may hold only word characters, '$' and double quotes.
    static const QRegularExpression insert(
        QStringLiteral("^\\s*insert\\s+into\\s+[\\w$\"]+\\s*\\(([^)]*)\\)\\s*values\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    // A marker lying before the values list fails the position check and falls through to the
    // comparison rule below.
    if (const auto m = insert.match(s); m.hasMatch() && at >= m.capturedEnd()) {
        // The marker's place among the values, counting commas outside inner parentheses.
        int place = 0;
        int depth = 0;
        // Example: for "insert into t (a, b, c) values (?, coalesce(?, 0), ?)", marker 2 has two
        // depth-0 commas before it, so place is 2 and the result is "C"; the comma inside coalesce
        // is at depth 1.
        for (qsizetype i = m.capturedEnd(); i < at;) {
            const qsizetype past = skipOpaque(s, i);
            if (past != i) {
                i = past;
                continue;
            }
            const QChar c = s.at(i++);
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')') && --depth < 0)
                return {}; // past the values list (a RETURNING or a sub-select)
            else if (c == QLatin1Char(',') && depth == 0)
                ++place;
        }
        // The column list is split on every comma, and a place beyond the list yields an empty
        // string.
        const QStringList columns = m.captured(1).split(QLatin1Char(','));
        // Quotes are removed and case is raised, so ' "Nome"' gives "NOME".
        return place < columns.size() ? columns.at(place).trimmed().remove(QLatin1Char('"')).toUpper() : QString();
    }

    // This matches an identifier, an optional closing quote and a comparison operator at the very
    // end of the text before the marker. Longer operators come first in the alternation ("<="
    // before "<", "starting with" before "starting"), and \b keeps "like" from matching inside a
    // longer word.
    static const QRegularExpression compared(
        QStringLiteral("([A-Za-z_][\\w$]*)\"?\\s*(=|<>|!=|\\^=|<=|>=|<|>|\\blike|\\bstarting\\s+with|\\bstarting"
                       "|\\bcontaining)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    // Example: "set a = ?" gives "A". "where upper(x) = ?" gives empty, because ')' stands between
    // the name and the operator.
    const auto m = compared.match(QStringView(s).left(at));
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

QStringList splitScript(const QString &script)
{
    QStringList statements;
    // ';' applies until a SET TERM statement replaces it.
    QString terminator = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;

    auto flush = [&] {
        const QString statement = current.trimmed();
        current.clear();
        if (statement.isEmpty())
            return;
        // "SET TERM ^ ;" changes the terminator and is not sent to the server.
        const QStringList words = statement.simplified().split(QLatin1Char(' '));
        // Only exactly three words count, so "SET TERM" with any other number of words is kept as
        // an ordinary statement.
        if (words.size() == 3 && words.at(0).compare(QStringLiteral("SET"), Qt::CaseInsensitive) == 0
            && words.at(1).compare(QStringLiteral("TERM"), Qt::CaseInsensitive) == 0) {
            terminator = words.at(2);
            return;
        }
        statements << statement;
    };

    while (i < n) {
        // SET TERM is itself ended by the terminator in force, so it is found by flush().
        const qsizetype past = skipOpaque(script, i);
        if (past != i) {
            const QChar c = script.at(i);
            // Comments between statements are dropped; literals stay.
            if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
                current += QStringView(script).mid(i, past - i);
            else
                current += QLatin1Char(' ');
            i = past;
            continue;
        }
        // The terminator may be several characters long. It is tested at every position outside
        // literals and comments.
        if (QStringView(script).mid(i).startsWith(terminator)) {
            flush();
            i += terminator.size();
            continue;
        }
        current += script.at(i);
        ++i;
    }
    // Trailing text with no terminator still becomes the last statement.
    flush();
    return statements;
}

} // namespace data
