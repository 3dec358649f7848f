#pragma once

#include "common/ui/RowsModel.h"
#include "data/PageQuery.h"

#include <QObject>

#include <functional>

class Dialogs;
class QAbstractButton;
class QLineEdit;
class QTableView;

namespace common {

// The list-screen component, attached to a screen's own grid, search box and buttons:
// the grid shows rows copied out of the database; the search box types in upper case, as
// the names are stored, and typing moves to the first row whose name (or code, with
// "Código" ticked) begins with the text; a title click reads the list again ordered by that column, ascending on the
// first click and then turning over on each click; the list is read again whenever the
// screen is activated; "Novo", "Editar" (and a double click) and "Excluir" (after a
// Yes/No question naming the row) call the screen. A paged list reads a page at a time
// by key as the user scrolls or searches, and looks the same.
class ListScreen : public QObject
{
    Q_OBJECT
public:
    struct Widgets
    {
        QTableView *grid = nullptr;
        QLineEdit *search = nullptr;          // none: no search
        QAbstractButton *byCode = nullptr;    // "Código": search the code column instead
        QAbstractButton *novo = nullptr;
        QAbstractButton *editar = nullptr;
        QAbstractButton *excluir = nullptr;
    };

    struct Config
    {
        QList<RowsModel::Column> columns;
        QString nameColumn;   // searched by default
        QString codeColumn;   // searched with "Código" ticked
        // An unpaged list: every row, in the order asked (an empty column: the list's own).
        std::function<data::Rows(const QString &orderColumn, bool descending)> readAll;
        // A paged list: the query of its rows in the list's own order; a title click
        // orders it by that column instead.
        std::function<data::PageQuery()> pageQuery;
        std::function<data::Executor &()> database;  // where a paged list reads
        int pageSize = 200;
        std::function<void()> novo;
        std::function<void(int row)> editar;
        std::function<void(int row)> excluir;
        std::function<QString(const data::Rows &rows, int row)> deleteQuestion;
        // Optional: each activation also empties the search box before reading again.
        bool clearSearchOnActivate = false;
        // Optional in-place editing of these database columns. A row's changes are handed
        // to saveRow when the cursor leaves the row, before the list is read again and on
        // commitEdits(); the edit keys, not a double click, open a cell when editar is set.
        QStringList editableColumns;
        std::function<void(const data::Rows &rows, int row, const QStringList &changedColumns)> saveRow;
    };

    ListScreen(Dialogs &dialogs, Config config, Widgets widgets, QWidget *screen);

    // Reads the list again in its current order, keeping the current row where it still is.
    void reload();
    // Hands the rows typed into (and a cell still open) to saveRow; false when a save failed
    // (its error shown; the typed values stay in the grid).
    bool commitEdits();
    // Moves to the first row whose search column begins with text.
    void search(const QString &text);
    // Orders by the grid column, as a click on its title does.
    void sortByColumn(int column);
    // Back to the list's own order, as when the screen opened, and read again from the top.
    void resetOrder();

    const data::Rows &rows() const { return m_model->rows(); }
    int currentRow() const;
    RowsModel *model() const { return m_model; }
    // The order in use: the clicked column (empty before any click) and its direction.
    QString orderColumn() const { return m_orderColumn; }
    bool descending() const { return m_descending; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool paged() const { return bool(m_config.pageQuery); }
    data::PageQuery query() const;
    void loadFirstPage();
    void loadFrom(const QVariantList &position);
    void fillGrid();
    void fetchAfter();
    void fetchBefore();
    void scrolled(int value);
    void selectRow(int row);
    void act(const std::function<void(int row)> &action, bool needsRow);
    QVariant keyAt(int row) const;

    Dialogs &m_dialogs;
    Config m_config;
    Widgets m_widgets;
    RowsModel *m_model;
    QString m_orderColumn;
    bool m_descending = false;
    bool m_sorted = false;
    bool m_atStart = true; // the first loaded row is the list's first
    bool m_atEnd = true;   // the last loaded row is the list's last
    bool m_fetching = false;
    bool m_skipActivation = false; // the window comes back from the error box of a failed read
};

} // namespace common
