/*
 * Builds the end-of-program confirmation entirely in code. A read-only note reminds the user about
 * the backup, and two large icon buttons follow: Fechar is wired to accept and Cancelar e retornar
 * to reject. The controls sit in a framed panel centred inside the dialog, and the caller acts on
 * the result of exec().
 */
#include "shell/ui/FrmFim.h"

#include "shell/ui/MenuIcons.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace shell {

namespace {

// Makes a flat tool button with a 56-pixel icon from MenuIcons and the text under it. The same
// text is used as the tooltip, and the object name lets each button be found by name.
QToolButton *iconButton(const QString &name, const QString &text, const QString &icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(text);
    button->setIcon(MenuIcons::icon(icon));
    button->setIconSize(QSize(56, 56));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

FrmFim::FrmFim(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFim"));
    setWindowTitle(QStringLiteral("Encerrar o Kestrova"));
    setModal(true);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlFim"));
    auto *memo = new QPlainTextEdit(panel);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setPlainText(QStringLiteral("O sistema será encerrado em segurança. Não esqueça de fazer o Backup dos dados!"));
    memo->setFixedHeight(80);

    // The icon names differ from the visible texts: Fechar uses the Encerrar icon and Cancelar e
    // retornar uses Voltar.
    auto *fechar = iconButton(QStringLiteral("btnFechar"), QStringLiteral("Fechar"), QStringLiteral("Encerrar"), panel);
    auto *cancelar = iconButton(QStringLiteral("btnCancelar"), QStringLiteral("Cancelar e retornar"),
                                QStringLiteral("Voltar"), panel);
    // accept and reject are the only results, so closing the window by its own button also counts
    // as going back.
    connect(fechar, &QToolButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QToolButton::clicked, this, &QDialog::reject);

    // Stretches on both sides keep the two buttons together in the middle of the panel, 32 pixels
    // apart.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(fechar);
    buttons->addSpacing(32);
    buttons->addWidget(cancelar);
    buttons->addStretch();
    auto *inner = new QVBoxLayout(panel);
    inner->setContentsMargins(24, 20, 24, 16);
    inner->addWidget(memo);
    inner->addLayout(buttons);

    // Stretches above and below the panel keep it vertically centred however tall the dialog
    // becomes, and AlignHCenter does the same horizontally.
    auto *outer = new QVBoxLayout(this);
    outer->addStretch();
    outer->addWidget(panel, 0, Qt::AlignHCenter);
    outer->addStretch();
    panel->setMinimumWidth(460);
    resize(520, 280);
}

} // namespace shell
