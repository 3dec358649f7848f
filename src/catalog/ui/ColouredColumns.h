#pragma once

#include <QColor>
#include <QFont>
#include <QMap>
#include <QStyledItemDelegate>

namespace catalog {

// Draws chosen columns of a grid in their own colour (and bold where asked), whatever
// model the grid shows.
class ColouredColumns : public QStyledItemDelegate
{
public:
    struct Look
    {
        QColor colour;
        bool bold = false;
    };

    ColouredColumns(QMap<int, Look> looks, QObject *parent) : QStyledItemDelegate(parent), m_looks(std::move(looks)) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto it = m_looks.constFind(index.column());
        if (it == m_looks.cend())
            return;
        option->palette.setColor(QPalette::Text, it->colour);
        option->palette.setColor(QPalette::HighlightedText, it->colour.lighter(170));
        option->font.setBold(it->bold);
    }

private:
    QMap<int, Look> m_looks;
};

} // namespace catalog
