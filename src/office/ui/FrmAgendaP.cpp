/*
 * Prints the appointments between two typed dates. print passes both DateField dates to
 * AppointmentService::printJob and hands the resulting job to the dialogs' preview.
 */
#include "office/ui/FrmAgendaP.h"

#include "office/ui/ScreenParts.h"

#include "common/Dialogs.h"
#include "common/ui/DateField.h"
#include "common/ui/ErrorGuard.h"
#include "session/Session.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace office {

FrmAgendaP::FrmAgendaP(session::Session &session, QWidget *parent)
    : QDialog(parent), m_session(session), m_service(session)
{
    setObjectName(QStringLiteral("FrmAgendaP"));
    auto *layout = new QVBoxLayout(this);
    addTitleBand(this, layout, QStringLiteral("AGENDA"));
    auto *form = new QFormLayout;
    m_from = new DateField(this);
    m_from->setObjectName(QStringLiteral("edDataInicio"));
    m_to = new DateField(this);
    m_to->setObjectName(QStringLiteral("edDataFinal"));
    form->addRow(QStringLiteral("Data Início"), m_from);
    form->addRow(QStringLiteral("Data Final"), m_to);
    layout->addLayout(form);
    QPushButton *imprimir = namedButton(QStringLiteral("Imprimir"), QStringLiteral("btnImprimir"), this);
    layout->addWidget(imprimir);
    connect(imprimir, &QPushButton::clicked, this, &FrmAgendaP::print);
}

void FrmAgendaP::print()
{
    // If building the job throws, guarded shows the error and no preview opens. The dates go to
    // the service exactly as the fields return them.
    common::guarded(m_session.dialogs(), [&] {
        m_session.dialogs().preview(m_service.printJob(m_from->date(), m_to->date()));
    });
}

} // namespace office
