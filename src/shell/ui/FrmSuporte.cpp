#include "shell/ui/FrmSuporte.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

QString FrmSuporte::text()
{
    return QStringLiteral("SUPORTE KESTROVA\n\n"
                          "Horário de atendimento:\n"
                          "  segunda a sexta-feira, das 8h às 18h\n"
                          "  sábados, das 8h às 12h\n\n"
                          "Canais de atendimento:\n"
                          "  telefone e WhatsApp da equipe de suporte, informados no contrato\n"
                          "  e-mail de suporte, informado no contrato\n\n"
                          "Antes de ligar, anote a mensagem exibida na tela e o que estava\n"
                          "sendo feito quando ela apareceu.");
}

FrmSuporte::FrmSuporte(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSuporte"));
    setWindowTitle(QStringLiteral("Suporte"));
    auto *view = new QPlainTextEdit(text(), this);
    view->setObjectName(QStringLiteral("txtSuporte"));
    view->setReadOnly(true);
    view->setMinimumSize(460, 260);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close = buttons->addButton(QStringLiteral("Fechar"), QDialogButtonBox::RejectRole);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(view);
    layout->addWidget(buttons);
}

} // namespace shell
