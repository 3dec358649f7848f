/*
 * Builds the menu panel: a header with a close icon and title, one frame per MainMenu group in
 * columns inside a scroll area, and an update box at the bottom right. An entry hides the panel
 * and passes its target to the activate function, except the entry that opens the update box.
 * resizeEvent() works out how many columns fit. arrangeGroups() rebuilds the column layouts only
 * when that count changes, putting each later group under the shortest column. The panel starts
 * hidden; hidePanel() also hides the update box, so the box does not reappear when the panel next
 * opens.
 */
#include "shell/ui/MenuPanel.h"

#include "shell/ui/MenuIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace shell {

namespace {

// Gap between columns and between stacked groups. columnsFor() counts it once per column.
const int kSpacing = 18;

// A flat tool button that uses the "Fechar" tile as its icon.
QToolButton *closeIcon(const QString &name, const QString &hint, int size, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(MenuIcons::icon(QStringLiteral("Fechar")));
    button->setIconSize(QSize(size, size));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

MenuPanel::MenuPanel(std::function<void(const MenuTarget &)> activate, QWidget *parent)
    : QFrame(parent), m_activate(std::move(activate))
{
    setObjectName(QStringLiteral("pnlMenu"));

    auto *header = new QHBoxLayout;
    auto *fechar = closeIcon(QStringLiteral("btnFecharMenu"), QStringLiteral("Fechar o Menu"), 44, this);
    connect(fechar, &QToolButton::clicked, this, &MenuPanel::hidePanel);
    auto *title = new QLabel(QStringLiteral("Menu"), this);
    title->setObjectName(QStringLiteral("lblMenuTitulo"));
    header->addWidget(fechar);
    header->addSpacing(8);
    header->addWidget(title);
    header->addStretch();

    // The groups sit in as many columns as the width allows; what does not fit the
    // height scrolls.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrMenu"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget(m_scroll);
    content->setObjectName(QStringLiteral("pnlGrupos"));
    content->setAutoFillBackground(false);
    m_columns = new QHBoxLayout(content);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->setSpacing(kSpacing);
    // m_groups keeps MainMenu's order; arrangeGroups() relies on that order when it places them.
    for (const MenuGroup &g : MainMenu::groups())
        m_groups << group(g, content);
    m_scroll->setWidget(content);

    m_updateBox = updateBox();
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_updateBox);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 20, 28, 24);
    layout->setSpacing(16);
    layout->addLayout(header);
    layout->addWidget(m_scroll, 1);
    layout->addLayout(bottom);
    // m_columnCount starts at 0, so this first call always builds, with one column per group. The
    // first resize then recomputes the count.
    arrangeGroups(int(m_groups.size()));
    hide();
}

QWidget *MenuPanel::group(const MenuGroup &group, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("pnlGrupo"));
    // Four columns of the same width, whatever the length of their entries.
    frame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->setSpacing(2);
    // A click on a group title closes the panel.
    auto *title = new QPushButton(group.title, frame);
    title->setObjectName(QStringLiteral("grp") + group.name);
    title->setProperty("grupo", true);
    title->setCursor(Qt::PointingHandCursor);
    connect(title, &QPushButton::clicked, this, &MenuPanel::hidePanel);
    layout->addWidget(title);
    layout->addSpacing(6);
    for (const MenuItem &item : group.items) {
        auto *entry = new QPushButton(item.caption, frame);
        entry->setObjectName(QStringLiteral("mnu") + item.name);
        entry->setProperty("entrada", true);
        entry->setCursor(Qt::PointingHandCursor);
        // The target is copied into each lambda, so every button keeps its own after the loop
        // moves on.
        const MenuTarget target = item.target;
        connect(entry, &QPushButton::clicked, this, [this, target] {
            // The panel gives way to what it opened, and is not found open behind it
            // afterwards; the update box lives on the panel itself.
            if (target.action != MenuAction::ShowUpdateBox)
                hidePanel();
            m_activate(target);
        });
        layout->addWidget(entry);
    }
    layout->addStretch();
    // The Ignored policy would let a group shrink below its contents. Fixing the minimum at the
    // hint gives columnsFor() the width each group really needs.
    frame->setMinimumWidth(frame->minimumSizeHint().width());
    return frame;
}

int MenuPanel::columnsFor(int width) const
{
    int widest = 0;
    for (const QWidget *g : m_groups)
        widest = std::max(widest, g->minimumWidth());
    // Example: width 1000 and widest group 220 give (1000 + 18) / (220 + 18) = 4 columns. The
    // clamp keeps the count between 1 and the number of groups.
    const int fit = (width + kSpacing) / (widest + kSpacing);
    return std::clamp(fit, 1, int(m_groups.size()));
}

// Each group after the first row goes under the shortest column, so the panel stays as
// low as it can; the groups keep their order within a column.
void MenuPanel::arrangeGroups(int columns)
{
    if (columns == m_columnCount)
        return;
    m_columnCount = columns;
    while (QLayoutItem *old = m_columns->takeAt(0))
        delete old; // the column layouts only: the groups stay, reparented below
    QList<QVBoxLayout *> stacks;
    QList<int> heights;
    for (int c = 0; c < columns; ++c) {
        auto *stack = new QVBoxLayout;
        stack->setSpacing(kSpacing);
        m_columns->addLayout(stack, 1);
        stacks << stack;
        heights << 0;
    }
    for (int i = 0; i < m_groups.size(); ++i) {
        // The first row takes one group per column in order. Later groups go to the lowest column;
        // on a tie min_element picks the leftmost.
        const int c = i < columns ? i : int(std::min_element(heights.cbegin(), heights.cend()) - heights.cbegin());
        stacks.at(c)->addWidget(m_groups.at(i));
        heights[c] += m_groups.at(i)->sizeHint().height() + kSpacing;
    }
    // The closing stretch keeps each column's groups at its top instead of spreading them down.
    for (QVBoxLayout *stack : std::as_const(stacks))
        stack->addStretch();
}

void MenuPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The scroll bar's width is kept back so the columns still fit when it appears.
    const int scrollBar = m_scroll->verticalScrollBar()->sizeHint().width();
    arrangeGroups(columnsFor(m_scroll->width() - scrollBar));
}

QFrame *MenuPanel::updateBox()
{
    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("pnlUpdate"));
    auto *header = new QWidget(box);
    header->setObjectName(QStringLiteral("pnlUpdateTitulo"));
    header->setAttribute(Qt::WA_StyledBackground);
    auto *title = new QLabel(QStringLiteral("Update do Kestrova"), header);
    title->setObjectName(QStringLiteral("lblUpdateTitulo"));
    auto *fechar = closeIcon(QStringLiteral("btnFecharUpdate"), QStringLiteral("Fechar"), 26, header);
    // This close icon hides only the box; the panel stays open.
    connect(fechar, &QToolButton::clicked, box, &QWidget::hide);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(12, 4, 6, 4);
    headerLayout->addWidget(title, 1);
    headerLayout->addWidget(fechar);

    auto *update = new QPushButton(QStringLiteral("Update do Aplicativo"), box);
    update->setObjectName(QStringLiteral("btnUpdate"));
    // The panel does no update itself; it only re-emits the click as updateRequested().
    connect(update, &QPushButton::clicked, this, &MenuPanel::updateRequested);

    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 18);
    layout->addWidget(header);
    layout->addSpacing(10);
    layout->addWidget(update, 0, Qt::AlignHCenter);
    box->setMinimumWidth(360);
    box->hide();
    return box;
}

void MenuPanel::hidePanel()
{
    m_updateBox->hide();
    hide();
}

// Shows only the box; the panel's own visibility is untouched.
void MenuPanel::showUpdateBox()
{
    m_updateBox->show();
}

} // namespace shell
