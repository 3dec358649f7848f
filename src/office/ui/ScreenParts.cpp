/*
 * Builds the pieces the screens share, each parented to the widget it is given so Qt deletes it
 * with that widget. The title goes both to the window and to a centred label tagged "papel" =
 * "cabecalho".
 */
#include "office/ui/ScreenParts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace office {

void addTitleBand(QDialog *screen, QBoxLayout *layout, const QString &title)
{
    screen->setWindowTitle(title);
    auto *band = new QLabel(title, screen);
    band->setProperty("papel", QStringLiteral("cabecalho"));
    band->setAlignment(Qt::AlignCenter);
    layout->addWidget(band);
}

QPushButton *namedButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(text.trimmed());
    // Enter in a box must not press a button of the screen.
    b->setAutoDefault(false);
    return b;
}

QLineEdit *addSearchRow(QWidget *screen, QBoxLayout *layout, const QString &caption, const QString &name)
{
    auto *row = new QHBoxLayout;
    auto *search = new QLineEdit(screen);
    search->setObjectName(name);
    auto *label = new QLabel(caption, screen);
    // With the search box as the label's buddy, a mnemonic in the caption moves the cursor to the
    // box.
    label->setBuddy(search);
    row->addWidget(label);
    // Stretch 1 gives the box the row's spare width while the label keeps its own size.
    row->addWidget(search, 1);
    layout->addLayout(row);
    return search;
}

} // namespace office
