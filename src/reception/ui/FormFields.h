#pragma once

#include "reception/RequisitionStore.h"

class QWidget;

namespace reception {

// The boxes of a record form are named after their column: "ed" + COLUMN for line
// edits (DateField for dates; another prefix for a second record on the same form),
// "cb" + COLUMN for drop-downs. These move a record in and
// out of them, so every form maps its columns the same way.
void showFields(QWidget *form, const Record &record, const QString &editPrefix = QStringLiteral("ed"));
// The values of the editable boxes: dates as dates, an untouched mask as empty text,
// the columns in integerColumns as numbers (NULL when empty).
Record readFields(const QWidget *form, const QStringList &integerColumns = {},
                  const QString &editPrefix = QStringLiteral("ed"));
// Every plain text box turns letters into upper case, except those of the columns named.
void upperCaseFields(QWidget *form, const QStringList &exceptColumns = {},
                     const QString &editPrefix = QStringLiteral("ed"));
// Every box stops typing at its column's length in the table.
void limitFields(QWidget *form, const QHash<QString, int> &sizes, const QString &editPrefix = QStringLiteral("ed"));

} // namespace reception
