#pragma once

#include <QHash>
#include <QString>

class QTabWidget;
class QWidget;

namespace common {

// Each page of the tab widget scrolls when the window is smaller than the page, so that
// a screen laid out for a large display stays usable at 1024 x 600.
void scrollTabPages(QTabWidget *tabs);

// Every line edit and editable combo box of form named prefix + COLUMN stops at that
// column's length, and says so beside the box when a paste or a key went past it.
void limitToColumns(QWidget *form, const QHash<QString, int> &sizes, const QString &prefix = QStringLiteral("ed"));

// A working list laid out for a small display takes more of a large one, where more rows
// and whole names fit: the window grows to that share of the screen's free area (never
// below its own size) and stays centred on it.
void growToScreen(QWidget *window, double share = 0.85);

// "Cabem no máximo N caracteres: o texto foi cortado." for a box of that length.
QString cutNotice(int maxLength);

} // namespace common
