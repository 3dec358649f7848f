/*
 * Builds the table view the abbreviation screens list their rows in: selection by whole row, one
 * row at a time, no editing in place.
 */
#include "results/ui/RowGrid.h"

#include "common/ui/RowsModel.h"

#include <QHeaderView>

namespace results {

QTableView *makeRowGrid(QWidget *parent, RowsModel *model)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control instead of moving between cells.
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

} // namespace results
