#pragma once

#include <QTableView>

class RowsModel;

namespace results {

// A read-only list of whole rows over model, as the abbreviation screens show theirs.
QTableView *makeRowGrid(QWidget *parent, RowsModel *model);

} // namespace results
