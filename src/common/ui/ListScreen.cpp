#include "common/ui/ListScreen.h"

#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/UpperCase.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

namespace common {

ListScreen::ListScreen(Dialogs &dialogs, Config config, Widgets widgets, QWidget *screen)
    : QObject(screen), m_dialogs(dialogs), m_config(std::move(config)), m_widgets(widgets),
      m_model(new RowsModel(m_config.columns, this))
{
    QTableView *grid = m_widgets.grid;
    grid->setModel(m_model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &ListScreen::sortByColumn);
    if (paged()) {
        QScrollBar *bar = grid->verticalScrollBar();
        connect(bar, &QScrollBar::valueChanged, this, &ListScreen::scrolled);
        grid->viewport()->installEventFilter(this);
    }
    if (m_config.saveRow) {
        m_model->setEditableColumns(m_config.editableColumns);
        grid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                              | QAbstractItemView::SelectedClicked
                              | (m_config.editar ? QAbstractItemView::NoEditTriggers : QAbstractItemView::DoubleClicked));
        connect(m_model, &RowsModel::editRefused, this, [this](const QString &message) { m_dialogs.warn(message); });
        connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex &current, const QModelIndex &previous) {
                    if (previous.isValid() && current.row() != previous.row())
                        commitEdits();
                });
    }
    if (m_widgets.search) {
        // Names are stored in upper case, so the search box types as the forms' boxes do:
        // "jos" finds JOSÉ; the search itself still compares letter by letter.
        forceUpperCase(m_widgets.search);
        connect(m_widgets.search, &QLineEdit::textEdited, this, &ListScreen::search);
    }
    if (m_widgets.novo)
        connect(m_widgets.novo, &QAbstractButton::clicked, this, [this] {
            act([this](int) { m_config.novo(); }, false);
        });
    if (m_widgets.editar)
        connect(m_widgets.editar, &QAbstractButton::clicked, this, [this] { act(m_config.editar, true); });
    if (m_config.editar)
        connect(grid, &QAbstractItemView::doubleClicked, this, [this] { act(m_config.editar, true); });
    if (m_widgets.excluir)
        connect(m_widgets.excluir, &QAbstractButton::clicked, this, [this] {
            act(
                [this](int row) {
                    if (m_dialogs.ask(m_config.deleteQuestion(rows(), row)))
                        m_config.excluir(row);
                },
                true);
        });
    screen->installEventFilter(this);
}

// "Re-read each time the screen is activated": when it opens and whenever it becomes the
// active window again, after a screen it opened closes.
bool ListScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widgets.grid->viewport() && event->type() == QEvent::Resize)
        guarded(m_dialogs, [&] { fillGrid(); });
    if (watched == parent() && (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)) {
        if (m_skipActivation && event->type() == QEvent::WindowActivate) {
            m_skipActivation = false;
        } else {
            if (m_config.clearSearchOnActivate && m_widgets.search)
                m_widgets.search->clear();
            reload();
        }
    }
    return QObject::eventFilter(watched, event);
}

int ListScreen::currentRow() const
{
    const QModelIndex index = m_widgets.grid->currentIndex();
    return index.isValid() ? index.row() : -1;
}

QVariant ListScreen::keyAt(int row) const
{
    const QString key = paged() ? query().keyColumn() : QStringLiteral("ID");
    return row >= 0 && row < rows().size() ? rows().value(row, key) : QVariant();
}

void ListScreen::act(const std::function<void(int row)> &action, bool needsRow)
{
    const int row = currentRow();
    if (!action || (needsRow && row < 0))
        return;
    guarded(m_dialogs, [&] { action(row); });
    reload();
}

data::PageQuery ListScreen::query() const
{
    data::PageQuery q = m_config.pageQuery();
    if (!m_orderColumn.isEmpty())
        q.setOrder({{m_orderColumn, m_descending}});
    return q;
}

bool ListScreen::commitEdits()
{
    if (!m_config.saveRow)
        return true;
    // A cell still being typed into counts as typed: its editor lives on the viewport (the
    // view ignores a widget that edits no cell).
    const QList<QWidget *> editors = m_widgets.grid->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *editor : editors)
        if (editor->isVisible())
            emit m_widgets.grid->itemDelegate()->commitData(editor);
    const QList<int> rowsTyped = m_model->edits().keys();
    for (int row : rowsTyped) {
        const QStringList changed = m_model->edits().value(row);
        if (!guarded(m_dialogs, [&] { m_config.saveRow(rows(), row, changed); }))
            return false;
        m_model->clearEdits(row);
    }
    return true;
}

void ListScreen::reload()
{
    if (!commitEdits()) {
        m_skipActivation = true;
        return;
    }
    // A read that fails shows its error box; closing it activates the screen again, which
    // must not read (and fail) again.
    m_skipActivation = !guarded(m_dialogs, [&] {
        const int row = currentRow();
        if (!paged()) {
            const QVariant key = keyAt(row);
            m_model->setRows(m_config.readAll(m_orderColumn, m_descending));
            int again = -1;
            for (int i = 0; i < rows().size() && again < 0 && !key.isNull(); ++i)
                if (rows().value(i, QStringLiteral("ID")) == key)
                    again = i;
            selectRow(again >= 0 ? again : std::min(std::max(row, 0), rows().size() - 1));
            return;
        }
        // A paged list starts again from the row shown, or from the top.
        if (row >= 0 && !m_atStart)
            loadFrom(query().positionOf(rows(), row));
        else
            loadFirstPage();
        // As in any list of records, one row is always the current one: the first when
        // none was, so "Editar", Enter and the exam summary act on what the user sees.
        if (m_atStart && currentRow() < 0)
            selectRow(std::min(std::max(row, 0), rows().size() - 1));
    });
}

void ListScreen::loadFirstPage()
{
    const data::PageQuery q = query();
    const data::Rows page = q.first(m_config.database(), m_config.pageSize);
    m_model->setRows(page);
    m_atStart = true;
    m_atEnd = page.size() < m_config.pageSize;
    fillGrid();
}

// Shows the list from position on, with a page above it so that there is something to
// scroll back to, and makes that row current.
void ListScreen::loadFrom(const QVariantList &position)
{
    m_fetching = true;
    const data::PageQuery q = query();
    const data::Rows page = q.after(m_config.database(), position, m_config.pageSize, true);
    m_model->setRows(page);
    m_atEnd = page.size() < m_config.pageSize;
    m_atStart = false;
    const data::Rows above = q.before(m_config.database(), position, m_config.pageSize);
    m_model->prependRows(above);
    m_atStart = above.size() < m_config.pageSize;
    m_fetching = false;
    fillGrid();
    int target = -1;
    for (int i = 0; i < rows().size() && target < 0; ++i)
        if (rows().value(i, q.keyColumn()) == position.last())
            target = i;
    selectRow(target);
}

// Rows that do not fill the grid leave nothing to scroll to: more pages are read at once.
void ListScreen::fillGrid()
{
    if (!paged() || m_fetching)
        return;
    m_fetching = true;
    const QHeaderView *rowsHeader = m_widgets.grid->verticalHeader();
    const int height = m_widgets.grid->viewport()->height();
    for (int before = -1; rows().size() != before && rowsHeader->length() < height;) {
        before = rows().size();
        if (!m_atEnd)
            fetchAfter();
        else
            fetchBefore();
    }
    m_fetching = false;
}

void ListScreen::fetchAfter()
{
    if (m_atEnd || rows().isEmpty())
        return;
    const data::PageQuery q = query();
    const data::Rows page = q.after(m_config.database(), q.positionOf(rows(), rows().size() - 1), m_config.pageSize);
    m_atEnd = page.size() < m_config.pageSize;
    m_model->appendRows(page);
}

void ListScreen::fetchBefore()
{
    if (m_atStart || rows().isEmpty())
        return;
    const data::PageQuery q = query();
    const data::Rows page = q.before(m_config.database(), q.positionOf(rows(), 0), m_config.pageSize);
    m_atStart = page.size() < m_config.pageSize;
    QScrollBar *bar = m_widgets.grid->verticalScrollBar();
    const int keep = bar->value();
    m_model->prependRows(page);
    // The rows on screen stay where they were.
    bar->setValue(keep + page.size() * m_widgets.grid->verticalHeader()->defaultSectionSize());
}

void ListScreen::scrolled(int value)
{
    if (m_fetching)
        return;
    m_fetching = true;
    const QScrollBar *bar = m_widgets.grid->verticalScrollBar();
    guarded(m_dialogs, [&] {
        if (value >= bar->maximum())
            fetchAfter();
        if (value <= bar->minimum())
            fetchBefore();
    });
    m_fetching = false;
}

void ListScreen::selectRow(int row)
{
    if (row < 0 || row >= rows().size()) {
        m_widgets.grid->clearSelection();
        m_widgets.grid->setCurrentIndex({});
        return;
    }
    m_widgets.grid->selectRow(row);
    m_widgets.grid->scrollTo(m_model->index(row, 0));
}

void ListScreen::search(const QString &text)
{
    if (text.isEmpty())
        return;
    const bool byCode = m_widgets.byCode && m_widgets.byCode->isChecked();
    const QString column = byCode ? m_config.codeColumn : m_config.nameColumn;
    if (column.isEmpty())
        return;
    // What is loaded is searched first; a paged list asks the database for the rest.
    if (!paged() || m_atStart) {
        for (int i = 0; i < rows().size(); ++i)
            if (rows().text(i, column).startsWith(text, Qt::CaseSensitive)) {
                selectRow(i);
                return;
            }
        if (!paged() || m_atEnd)
            return;
    }
    guarded(m_dialogs, [&] {
        const QVariantList position = query().firstStartingWith(m_config.database(), column, text);
        if (!position.isEmpty())
            loadFrom(position);
    });
}

// The first title click orders ascending; each later click, on any title, turns the
// direction over.
void ListScreen::sortByColumn(int column)
{
    const QString name = m_config.columns.value(column).name;
    if (name.isEmpty())
        return;
    m_descending = m_sorted ? !m_descending : false;
    m_sorted = true;
    m_orderColumn = name;
    m_widgets.grid->setCurrentIndex({});
    reload();
}

} // namespace common

namespace common {

void ListScreen::resetOrder()
{
    m_orderColumn.clear();
    m_descending = false;
    m_sorted = false;
    m_widgets.grid->setCurrentIndex({});
    reload();
}

} // namespace common
