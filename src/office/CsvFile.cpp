#include "office/CsvFile.h"

#include "common/Formats.h"
#include "common/UserError.h"

#include <QSaveFile>

namespace office {
namespace {

// A field with a separator, a quote or a line break goes in quotes, its quotes doubled.
QString quoted(const QString &text)
{
    static const QString special = QStringLiteral(";\"\r\n");
    for (QChar c : text)
        if (special.contains(c)) {
            QString inner = text;
            inner.replace(u'"', QStringLiteral("\"\""));
            return u'"' + inner + u'"';
        }
    // A leading = + - @ would be read by a spreadsheet as a formula: kept as text.
    if (!text.isEmpty() && QStringLiteral("=+-@").contains(text.front()))
        return QStringLiteral("'") + text;
    return text;
}

QString field(const QVariant &value, CsvColumn::Kind kind)
{
    if (value.isNull())
        return {};
    switch (kind) {
    case CsvColumn::Number: {
        // Numbers are written whole, never through the text filter above: -2,5 stays a number.
        QString text = QString::number(value.toDouble(), 'f', 2);
        if (text.endsWith(QStringLiteral(".00")))
            text.chop(3);
        return text.replace(u'.', u',');
    }
    case CsvColumn::Date:
        return common::formatDate(value.toDate());
    case CsvColumn::Text:
        break;
    }
    return quoted(data::Rows::textOf(value).trimmed());
}

} // namespace

QByteArray CsvFile::encode(const data::Rows &rows, const QList<CsvColumn> &columns)
{
    QStringList lines;
    QStringList titles;
    for (const CsvColumn &c : columns)
        titles << quoted(c.title);
    lines << titles.join(u';');
    for (int r = 0; r < rows.size(); ++r) {
        QStringList fields;
        for (const CsvColumn &c : columns)
            fields << field(rows.value(r, c.name), c.kind);
        lines << fields.join(u';');
    }
    return QByteArray("\xEF\xBB\xBF") + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

void CsvFile::write(const QString &path, const data::Rows &rows, const QList<CsvColumn> &columns)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(encode(rows, columns)) < 0 || !file.commit())
        throw common::TextError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, file.errorString()));
}

} // namespace office
