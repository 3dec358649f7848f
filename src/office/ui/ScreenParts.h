#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

namespace office {

// The pieces the quote and appointment screens are built from, so that each looks like
// the others: the title band (also the window's title), a named button whose tooltip is
// its caption, and a captioned search box on a row of its own.
void addTitleBand(QDialog *screen, QBoxLayout *layout, const QString &title);
QPushButton *namedButton(const QString &text, const QString &name, QWidget *parent);
QLineEdit *addSearchRow(QWidget *screen, QBoxLayout *layout, const QString &caption, const QString &name);

} // namespace office
