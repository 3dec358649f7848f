#pragma once

#include "data/Rows.h"
#include "reports/engine/Document.h"

#include <QDate>
#include <QString>
#include <QStringList>

// Small builders shared by the report tests.
namespace fixtures {

// Rows from "COL1,COL2;v1,v2;v3,v4": whole numbers become integers, yyyy-mm-dd dates, an
// empty cell is null, "|" inside a cell is a line break, the rest stays text.
inline data::Rows rows(const QString &table)
{
    const QStringList lines = table.split(u';');
    data::Rows r(lines.first().split(u','));
    for (int i = 1; i < lines.size(); ++i) {
        QVariantList values;
        for (const QString &cell : lines.at(i).split(u',')) {
            bool ok = false;
            const int n = cell.toInt(&ok);
            const QDate date = QDate::fromString(cell, Qt::ISODate);
            if (cell.isEmpty())
                values << QVariant();
            else if (date.isValid())
                values << date;
            else
                values << (ok ? QVariant(n) : QVariant(QString(cell).replace(u'|', u'\n')));
        }
        while (values.size() < r.columnCount())
            values << QVariant();
        r.append(values);
    }
    return r;
}

// One line per page: the text items from top to bottom, " ; " between items, "/" between
// the lines of one item, and "!colour" after a text not printed in black.
inline QString signature(const reports::Document &doc)
{
    QStringList pages;
    for (const reports::Page &page : doc.pages) {
        QList<const reports::PageItem *> items;
        for (const reports::PageItem &item : page.items)
            if (item.kind == reports::PageItem::Kind::Text && !item.lines.isEmpty())
                items << &item;
        std::stable_sort(items.begin(), items.end(), [](auto *a, auto *b) {
            return a->rect.top() < b->rect.top() - 0.01
                || (qAbs(a->rect.top() - b->rect.top()) <= 0.01 && a->rect.left() < b->rect.left());
        });
        QStringList parts;
        for (const reports::PageItem *item : items) {
            QString s = item->lines.join(u'/');
            if (item->style->color != QColor(Qt::black))
                s += u'!' + item->style->color.name();
            parts << s;
        }
        pages << parts.join(QStringLiteral(" ; "));
    }
    return pages.join(QStringLiteral(" ## "));
}

} // namespace fixtures
