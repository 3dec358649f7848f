#pragma once

#include "reception/RequisitionStore.h"

class QWidget;

namespace reception {

// The boxes of a record form are named after their column: "ed" + COLUMN for line
// edits (DateField for dates), "cb" + COLUMN for drop-downs. These move a record in and
// out of them, so every form maps its columns the same way.
void showFields(QWidget *form, const Record &record);
// The values of the editable boxes: dates as dates, an untouched mask as empty text,
// the columns in integerColumns as numbers (NULL when empty).
Record readFields(const QWidget *form, const QStringList &integerColumns = {});
// Every plain text box turns letters into upper case, except those of the columns named.
void upperCaseFields(QWidget *form, const QStringList &exceptColumns = {});
// Every box stops typing at its column's length in the table.
void limitFields(QWidget *form, const QHash<QString, int> &sizes);

} // namespace reception
