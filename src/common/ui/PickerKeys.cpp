/*
 * Adds keyboard handling to a picker's grid and search boxes. Enter chooses the current row, and
 * arrow and page keys typed in a search box move through the grid. The constructor chains the tab
 * order through the search boxes, in list order, and ends it on the grid.
 */
#include "common/ui/PickerKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QWidget>

namespace common {

PickerKeys::PickerKeys(QTableView *grid, QList<QLineEdit *> searches, std::function<void()> choose, QObject *parent)
    : QObject(parent), m_grid(grid), m_searches(std::move(searches)), m_choose(std::move(choose))
{
    m_grid->installEventFilter(this);
    QWidget *previous = nullptr;
    for (QLineEdit *search : m_searches) {
        search->installEventFilter(this);
        if (previous)
            QWidget::setTabOrder(previous, search);
        previous = search;
    }
    if (previous)
        QWidget::setTabOrder(previous, m_grid);
}

bool PickerKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Compares the watched object's pointer against the search boxes given.
    const bool inSearch = m_searches.contains(watched);
    if (watched != m_grid && !inSearch)
        return QObject::eventFilter(watched, event);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (m_grid->currentIndex().isValid())
            m_choose();
        // Enter is consumed even with no current row, so it reaches neither the box nor the window
        // around it.
        return true;
    }
    if (inSearch && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
        // The same event goes to the grid; the grid's own filter lets arrow and page keys through
        // to the view.
        QCoreApplication::sendEvent(m_grid, event);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace common
