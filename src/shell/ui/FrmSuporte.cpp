/*
 * Shows the given text in a read-only plain-text view above a single "Fechar" button that rejects
 * the dialog, with the whole layout built in code.
 */
#include "shell/ui/FrmSuporte.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

FrmSuporte::FrmSuporte(const QString &text, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSuporte"));
    setWindowTitle(QStringLiteral("Suporte"));
    auto *view = new QPlainTextEdit(text, this);
    view->setObjectName(QStringLiteral("txtSuporte"));
    view->setReadOnly(true);
    // Through the layout, this minimum also sets the dialog's smallest size.
    view->setMinimumSize(460, 260);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close = buttons->addButton(QStringLiteral("Fechar"), QDialogButtonBox::RejectRole);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(view);
    layout->addWidget(buttons);
}

} // namespace shell
