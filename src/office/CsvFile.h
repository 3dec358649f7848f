#pragma once

#include "data/Rows.h"

#include <QList>
#include <QString>

namespace office {

// A column of a report saved for a spreadsheet: the dataset's column and its title.
struct CsvColumn
{
    enum Kind { Text, Number, Date };
    QString name;
    QString title;
    Kind kind = Text;
};

// The detail lines of a printed report as a file a spreadsheet opens in Brazil: fields
// separated by semicolons, numbers with a decimal comma and no thousands dots, days as
// dd/mm/yyyy, UTF-8 with a byte-order mark so that accents come out right, CRLF lines.
class CsvFile
{
public:
    static QByteArray encode(const data::Rows &rows, const QList<CsvColumn> &columns);
    // Writes the file whole or not at all; refuses a path it cannot write, saying why.
    static void write(const QString &path, const data::Rows &rows, const QList<CsvColumn> &columns);
};

} // namespace office
