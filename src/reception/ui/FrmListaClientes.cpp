/*
 * Two pickers built on PickerDialog share one setup builder. The patient register starts a new
 * visit for a chosen person or for someone not yet registered. The list of every requisition by
 * name opens a chosen one read-only. peopleSetup picks the header, page query and columns from its
 * flag. Each class's choose turns the selected row into a FrmCadastro run modally.
 */
#include "reception/ui/FrmListaClientes.h"

#include "ui_PickerDialog.h"

#include "reception/ui/FrmCadastro.h"

#include "reception/CatalogLookup.h"
#include "reception/RegistrationService.h"

#include "common/AgeText.h"
#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/ListScreen.h"
#include "session/Session.h"

#include <QLineEdit>

namespace reception {

namespace {
using Column = RowsModel::Column;

// With true, the setup pages through requisitionsByName, omits the COD. PAC column and leaves
// extras off. With false, it pages through people, adds PACIENTE and turns extras on.
PickerDialog::Setup peopleSetup(bool everyRequisition)
{
    PickerDialog::Setup setup;
    setup.header = everyRequisition ? u"R E L A Ç Ã O  D E  C L I E N T E S"_qs
                                    : u"C A D A S T R O  D E  P A C I E N T E S"_qs;
    setup.searchCaption = u"Nome Paciente"_qs;
    setup.searchColumn = u"NOME"_qs;
    setup.secondCaption = u"RGLAB"_qs;
    setup.secondColumn = u"PACIENTE"_qs;
    setup.columns = {{u"NOME"_qs, u"NOME"_qs}, {u"DATA_NASC"_qs, u"DATA NASC"_qs, Column::Date}};
    if (!everyRequisition)
        setup.columns << Column{u"PACIENTE"_qs, u"COD. PAC"_qs};
    // Ten years of visits: read by pages on the name's index.
    setup.pageQuery = everyRequisition ? &CatalogLookup::requisitionsByName : &CatalogLookup::people;
    setup.extras = !everyRequisition;
    return setup;
}
} // namespace

FrmListaClientes::FrmListaClientes(session::Session &session, QWidget *parent)
    : PickerDialog(session, u"FrmListaClientes"_qs, peopleSetup(false), parent)
{
    // With no current row (-1), Incluir does nothing. Otherwise it passes on only the three
    // columns that choose reads and keep stores.
    connect(ui->btnIncluir, &QPushButton::clicked, this, [this] {
        const int row = m_list->currentRow();
        if (row < 0)
            return;
        const data::Rows &rows = m_list->rows();
        choose({{u"NOME"_qs, rows.value(row, u"NOME"_qs)},
                {u"DATA_NASC"_qs, rows.value(row, u"DATA_NASC"_qs)},
                {u"PACIENTE"_qs, rows.value(row, u"PACIENTE"_qs)}});
    });
    connect(ui->btnSemCadastro, &QPushButton::clicked, this, &FrmListaClientes::semCadastro);
}

void FrmListaClientes::choose(const QVariantMap &row)
{
    const QString paciente = row.value(u"PACIENTE"_qs).toString();
    const QDate birth = row.value(u"DATA_NASC"_qs).toDate();
    common::guarded(m_session.dialogs(), [&] {
        RegistrationService service(m_session);
        // The notice depends on the person, the birth date and the prazo typed in the picker. An
        // empty notice means nothing is shown.
        const QString notice = service.returnNotice(paciente, birth, ui->edPrazo->value());
        if (!notice.isEmpty())
            m_session.dialogs().inform(notice);
        FrmCadastro registration(m_session, RegistrationKind::Cadastro, service.prepareKnownPerson(paciente, birth),
                                 parentWidget());
        // The registration box is owned by the picker's parent, so the picker can hide and still
        // leave the registration running modally on screen.
        hide();
        registration.exec();
    });
    // keep and accept run after the guarded block whatever its outcome, so the picker closes
    // either way.
    keep(row);
    accept();
}

void FrmListaClientes::semCadastro()
{
    common::guarded(m_session.dialogs(), [&] {
        FrmCadastro registration(m_session, RegistrationKind::Incluir,
                                 RegistrationService(m_session).prepareNewPerson(true), parentWidget());
        hide();
        registration.exec();
    });
    // As with choose, the picker closes after the new-person registration returns.
    accept();
}

FrmListaClientesTodos::FrmListaClientesTodos(session::Session &session, QWidget *parent)
    : PickerDialog(session, u"FrmListaClientesTodos"_qs, peopleSetup(true), parent)
{
}

void FrmListaClientesTodos::choose(const QVariantMap &row)
{
    common::guarded(m_session.dialogs(), [&] {
        // The requisition is read by its CODIGO_INT. IDADE is computed from the birth date and
        // today. The view is parented to this picker, which stays open behind it.
        Record record = RegistrationService(m_session).read(row.value(u"CODIGO_INT"_qs).toString());
        record.insert(u"IDADE"_qs, common::ageText(record.value(u"DATA_NASC"_qs).toDate(), QDate::currentDate()));
        FrmCadastro view(m_session, RegistrationKind::Lista, record, this);
        view.exec();
    });
}

} // namespace reception
