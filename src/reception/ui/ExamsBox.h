#pragma once

#include "common/ui/RowsModel.h"

#include <QDialog>

namespace reception {

// A box over the requisition list showing a requisition's exams: the repetition box
// (with its "Repetir" button, which accepts it) and the support-laboratory box.
class ExamsBox : public QDialog
{
    Q_OBJECT
public:
    ExamsBox(const QString &header, const QString &patient, QList<RowsModel::Column> columns, data::Rows exams,
             const QString &action, QWidget *parent = nullptr);
};

} // namespace reception
