#include "shell/ui/FrmPrinc.h"

#include "common/Dialogs.h"
#include "common/Formats.h"
#include "data/DbError.h"
#include "shell/Session.h"
#include "shell/StartupService.h"
#include "shell/ui/FrmLogin.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace shell {

FrmPrinc::FrmPrinc(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("FrmPrinc"));
    setWindowTitle(QStringLiteral("kestrova17"));
    setStyleSheet(QStringLiteral("QWidget#FrmPrinc { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                 "stop:0 #eef3f9, stop:1 #d5e2f0); }"));

    auto *top = new QHBoxLayout;
    m_usuario = new QLabel(this);
    m_usuario->setObjectName(QStringLiteral("lblUsuario"));
    m_usuario->setStyleSheet(QStringLiteral("font-size: 11pt; color: #1c4e80;"));
    top->addWidget(m_usuario);
    top->addStretch();

    auto *title = new QLabel(QStringLiteral("K E S T R O V A"), this);
    title->setObjectName(QStringLiteral("lblTitulo"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 40pt; font-weight: bold; color: #1c4e80;"));
    auto *subtitle = new QLabel(QStringLiteral("Sistema para Laboratório de Análises Clínicas"), this);
    subtitle->setObjectName(QStringLiteral("lblSubtitulo"));
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setStyleSheet(QStringLiteral("font-size: 16pt; color: #34495e;"));
    m_licenca = new QLabel(this);
    m_licenca->setObjectName(QStringLiteral("lblLicenca"));
    m_licenca->setAlignment(Qt::AlignCenter);
    m_licenca->setStyleSheet(QStringLiteral("font-size: 13pt; font-weight: bold; color: #34495e;"));
    m_cnpj = new QLabel(this);
    m_cnpj->setObjectName(QStringLiteral("lblCnpj"));
    m_cnpj->setAlignment(Qt::AlignCenter);

    auto *bottom = new QHBoxLayout;
    m_totalPac = new QLabel(this);
    m_totalPac->setObjectName(QStringLiteral("totalPac"));
    m_data = new QLabel(this);
    m_data->setObjectName(QStringLiteral("datahoje"));
    m_hora = new QLabel(this);
    m_hora->setObjectName(QStringLiteral("hora"));
    for (QLabel *l : {m_totalPac, m_data, m_hora})
        l->setStyleSheet(QStringLiteral("font-size: 12pt; color: white;"));
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("barraRelogio"));
    bar->setStyleSheet(QStringLiteral("QWidget#barraRelogio { background: #1c4e80; }"));
    bar->setLayout(bottom);
    bottom->addWidget(m_totalPac);
    bottom->addStretch();
    bottom->addWidget(m_data);
    bottom->addSpacing(24);
    bottom->addWidget(m_hora);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QVBoxLayout;
    content->setContentsMargins(24, 16, 24, 16);
    content->addLayout(top);
    content->addStretch(1);
    content->addWidget(title);
    content->addWidget(subtitle);
    content->addSpacing(12);
    content->addWidget(m_licenca);
    content->addWidget(m_cnpj);
    content->addStretch(2);
    outer->addLayout(content, 1);
    outer->addWidget(bar);

    m_clock = new QTimer(this);
    connect(m_clock, &QTimer::timeout, this, &FrmPrinc::tick);
    m_clock->start(1000);
    tick();
}

void FrmPrinc::tick()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_hora->setText(common::formatTime(now.time()));
    m_data->setText(common::formatDate(now.date()));
}

void FrmPrinc::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_loginStarted) {
        m_loginStarted = true;
        QTimer::singleShot(0, this, &FrmPrinc::login);
    }
}

void FrmPrinc::login()
{
    FrmLogin dialog(m_session.db(), m_session.dialogs(), this);
    connect(&dialog, &FrmLogin::activated, this, &FrmPrinc::loginShown);
    if (dialog.exec() != QDialog::Accepted) {
        QCoreApplication::exit(0);
        return;
    }
    m_session.setUser(dialog.usuario(), dialog.nome());
    initialiseOnce();
}

void FrmPrinc::initialiseOnce()
{
    if (m_initialised)
        return;
    m_initialised = true;
    try {
        StartupService::initialise(m_session);
    } catch (const data::DbError &e) {
        m_session.dialogs().error(e.text());
    }
    m_totalPac->setText(QString::number(m_session.patientCount()) + QStringLiteral(" Paciente(s) cadastrado(s)."));
    m_usuario->setText(QStringLiteral("Usuário logado - ") + m_session.usuario());
    showLaboratory();
}

void FrmPrinc::showLaboratory()
{
    m_licenca->setText(m_session.lab(QStringLiteral("LICENCA")));
    const QString cnpj = m_session.lab(QStringLiteral("CNPJ"));
    m_cnpj->setText(cnpj.isEmpty() ? QString() : QStringLiteral("CNPJ: ") + cnpj);
}

} // namespace shell
