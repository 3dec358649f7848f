#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QLineEdit;
class QTableView;

namespace common {

// One keyboard for every picker, so the hands stay on the keys: in a search box the
// arrows and page keys move through the list and Enter chooses the row the search (or
// the arrows) landed on, as Enter in the list does; Tab goes from the search boxes to
// the list before the buttons.
class PickerKeys : public QObject
{
    Q_OBJECT
public:
    PickerKeys(QTableView *grid, QList<QLineEdit *> searches, std::function<void()> choose, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *m_grid;
    QList<QLineEdit *> m_searches;
    std::function<void()> m_choose;
};

} // namespace common
