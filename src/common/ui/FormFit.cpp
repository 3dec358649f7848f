#include "common/ui/FormFit.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>

namespace common {

void scrollTabPages(QTabWidget *tabs)
{
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget *page = tabs->widget(i);
        if (qobject_cast<QScrollArea *>(page))
            continue;
        const QString title = tabs->tabText(i);
        const bool current = tabs->currentIndex() == i;
        tabs->removeTab(i);
        auto *scroll = new QScrollArea;
        scroll->setObjectName(page->objectName() + QStringLiteral("Rolagem"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(page);
        tabs->insertTab(i, scroll, title);
        if (current)
            tabs->setCurrentIndex(i);
    }
}

void limitToColumns(QWidget *form, const QHash<QString, int> &sizes, const QString &prefix)
{
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
        const QString name = prefix + it.key();
        if (auto *edit = form->findChild<QLineEdit *>(name))
            edit->setMaxLength(it.value());
        else if (auto *combo = form->findChild<QComboBox *>(name); combo && combo->lineEdit())
            combo->lineEdit()->setMaxLength(it.value());
    }
}

void growToScreen(QWidget *window, double share)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    const QSize wanted = (QSizeF(free.size()) * share).toSize().expandedTo(window->size()).boundedTo(free.size());
    window->resize(wanted);
    window->move(free.center() - QPoint(wanted.width() / 2, wanted.height() / 2));
}

} // namespace common
