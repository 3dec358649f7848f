#include "shell/ui/MenuPanel.h"

#include "shell/ui/MenuIcons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace shell {

namespace {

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
    setStyleSheet(QStringLiteral(
        "QFrame#pnlMenu { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #10304f, stop:1 #163f68); }"
        "QFrame#pnlGrupo { background: rgba(255, 255, 255, 20); border-radius: 10px; }"
        "QPushButton[grupo=\"true\"] { color: #ffd27a; font-size: 14pt; font-weight: bold; border: none;"
        "  border-bottom: 2px solid #ffd27a; padding: 6px 2px; text-align: left; }"
        "QPushButton[entrada=\"true\"] { color: white; font-size: 11pt; border: none; padding: 5px 8px;"
        "  text-align: left; border-radius: 4px; }"
        "QPushButton[entrada=\"true\"]:hover { background: rgba(255, 255, 255, 45); }"
        "QLabel#lblMenuTitulo { color: white; font-size: 20pt; font-weight: bold; }"));

    auto *header = new QHBoxLayout;
    auto *fechar = closeIcon(QStringLiteral("btnFecharMenu"), QStringLiteral("Fechar o Menu"), 44, this);
    connect(fechar, &QToolButton::clicked, this, &MenuPanel::hidePanel);
    auto *title = new QLabel(QStringLiteral("Menu"), this);
    title->setObjectName(QStringLiteral("lblMenuTitulo"));
    header->addWidget(fechar);
    header->addSpacing(8);
    header->addWidget(title);
    header->addStretch();

    auto *columns = new QHBoxLayout;
    columns->setSpacing(18);
    for (const MenuGroup &g : MainMenu::groups()) {
        auto *column = new QVBoxLayout;
        column->addWidget(group(g));
        column->addStretch();
        columns->addLayout(column, 1);
    }

    m_updateBox = updateBox();
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_updateBox);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 20, 28, 24);
    layout->setSpacing(16);
    layout->addLayout(header);
    layout->addLayout(columns);
    layout->addStretch();
    layout->addLayout(bottom);
    hide();
}

QWidget *MenuPanel::group(const MenuGroup &group)
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("pnlGrupo"));
    // Four columns of the same width, whatever the length of their entries.
    frame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(14, 10, 14, 12);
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
        const MenuTarget target = item.target;
        connect(entry, &QPushButton::clicked, this, [this, target] { m_activate(target); });
        layout->addWidget(entry);
    }
    frame->setMinimumWidth(frame->minimumSizeHint().width());
    return frame;
}

QFrame *MenuPanel::updateBox()
{
    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("pnlUpdate"));
    box->setStyleSheet(QStringLiteral(
        "QFrame#pnlUpdate { background: white; border-radius: 10px; }"
        "QWidget#pnlUpdateTitulo { background: #1c4e80; border-top-left-radius: 10px; border-top-right-radius: 10px; }"
        "QLabel#lblUpdateTitulo { color: white; font-size: 13pt; font-weight: bold; }"
        "QPushButton#btnUpdate { font-size: 12pt; padding: 10px 22px; }"));
    auto *header = new QWidget(box);
    header->setObjectName(QStringLiteral("pnlUpdateTitulo"));
    header->setAttribute(Qt::WA_StyledBackground);
    auto *title = new QLabel(QStringLiteral("Update do Kestrova"), header);
    title->setObjectName(QStringLiteral("lblUpdateTitulo"));
    auto *fechar = closeIcon(QStringLiteral("btnFecharUpdate"), QStringLiteral("Fechar"), 26, header);
    connect(fechar, &QToolButton::clicked, box, &QWidget::hide);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(12, 4, 6, 4);
    headerLayout->addWidget(title, 1);
    headerLayout->addWidget(fechar);

    auto *update = new QPushButton(QStringLiteral("Update do Aplicativo"), box);
    update->setObjectName(QStringLiteral("btnUpdate"));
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

void MenuPanel::showUpdateBox()
{
    m_updateBox->show();
}

} // namespace shell
