/*
 * Fits forms to the screen. It wraps tab pages in scroll areas and caps line edits at their
 * database column lengths, with a tooltip when input is cut. It also sizes a window to a share of
 * the screen's free area and centres it.
 */
#include "common/ui/FormFit.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolTip>

namespace common {

void scrollTabPages(QTabWidget *tabs)
{
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget *page = tabs->widget(i);
        // Pages already wrapped are skipped, so calling this twice on the same tabs adds no second
        // scroll area.
        if (qobject_cast<QScrollArea *>(page))
            continue;
        const QString title = tabs->tabText(i);
        const bool current = tabs->currentIndex() == i;
        // removeTab does not delete the page; setWidget then reparents it into the scroll area,
        // and inserting at the same index keeps i on the wrapped page while the tab count stays
        // the same.
        tabs->removeTab(i);
        auto *scroll = new QScrollArea;
        scroll->setObjectName(page->objectName() + QStringLiteral("Rolagem"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(page);
        tabs->insertTab(i, scroll, title);
        // Removing the current tab moves the current index, so it is set back.
        if (current)
            tabs->setCurrentIndex(i);
    }
}

QString cutNotice(int maxLength)
{
    return QStringLiteral("Cabem no máximo %1 caracteres: o texto foi cortado.").arg(maxLength);
}

namespace {

// A name pasted longer than its column would be cut without a word: the box tells it
// where the eye is, without a box to close.
void limitBox(QLineEdit *edit, int length)
{
    edit->setMaxLength(length);
    // The flag keeps a repeated call on the same box from connecting a second notice; the new
    // length is still applied.
    if (edit->property("avisaCorte").toBool())
        return;
    edit->setProperty("avisaCorte", true);
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit] {
        if (edit->text().size() < edit->maxLength())
            return; // refused by its validator or mask, not by the length
        // The notice appears just below the box's bottom-left corner.
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), cutNotice(edit->maxLength()), edit);
    });
}

} // namespace

void limitToColumns(QWidget *form, const QHash<QString, int> &sizes, const QString &prefix)
{
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
        const QString name = prefix + it.key();
        if (auto *edit = form->findChild<QLineEdit *>(name))
            limitBox(edit, it.value());
        else if (auto *combo = form->findChild<QComboBox *>(name); combo && combo->lineEdit())
            limitBox(combo->lineEdit(), it.value());
    }
}

void growToScreen(QWidget *window, double share)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    // For example, a free area of 1920 x 1040 with share 0.85 gives 1632 x 884. A window already
    // larger keeps its size, and nothing grows past the free area.
    const QSize wanted = (QSizeF(free.size()) * share).toSize().expandedTo(window->size()).boundedTo(free.size());
    window->resize(wanted);
    // With that free area at the origin, the centre is (959, 519), so the window's corner lands at
    // (143, 77).
    window->move(free.center() - QPoint(wanted.width() / 2, wanted.height() / 2));
}

} // namespace common
