/*
 * Edits one company record in a dialog. The constructor binds the form's line edits to their
 * columns, then gives a SingleRecordForm the callbacks that load, propose, check, save and delete
 * a company through CompanyService, and finally opens the given id. The save callback compares the
 * code shown before saving with the code after saving, so the user is told when the service stored
 * the company under a different number. Closing the window goes through the record form's leave
 * check first.
 */
#include "catalog/ui/FrmEmpresas.h"

#include "ui_FrmEmpresas.h"

#include "catalog/ui/RecordFields.h"
#include "catalog/ui/SingleRecordForm.h"
#include "common/Dialogs.h"
#include "session/Session.h"

namespace catalog {

using namespace Qt::StringLiterals;
using Kind = RecordFields::Kind;

FrmEmpresas::FrmEmpresas(Session &session, int id, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmEmpresas>()), m_session(session), m_service(session.db())
{
    ui->setupUi(this);
    // The code comes from the counter, never from typing.
    ui->edCODIGO->setReadOnly(true);
    // Parented to the dialog, so the field map lives exactly as long as the form that uses it.
    auto *fields = new RecordFields(this);
    fields->add(ui->edCODIGO, u"CODIGO"_s);
    fields->add(ui->edSENHA, u"SENHA"_s, Kind::Plain);
    fields->add(ui->edNOME, u"NOME"_s);
    fields->add(ui->edTELEFONE, u"TELEFONE"_s);
    fields->add(ui->edENDERECO, u"ENDERECO"_s);
    fields->add(ui->edOBS, u"OBS"_s);

    SingleRecordForm::Config config;
    config.load = [this](int company) { return m_service.byId(company); };
    // A new record starts with only CODIGO filled. It is the service's proposal for the session's
    // CODNET value, and save may still change it.
    config.newValues = [this] { return QVariantMap{{u"CODIGO"_s, m_service.proposedCode(m_session.lab(u"CODNET"_s))}}; };
    config.isComplete = &CompanyService::isComplete;
    config.incompleteMessage = u"Não posso gravar um registro incompleto!"_s;
    // Another workstation may have taken the proposed number meanwhile: the user is told
    // which code the company got.
    config.save = [this](int company, QVariantMap &values) {
        // The code is captured before saving because save takes the map by reference and may
        // rewrite CODIGO. For example, if "12" is shown and the company is saved as "13", the
        // message names both codes; this is checked only for a new company (id 0).
        const QString shown = values.value(u"CODIGO"_s).toString();
        const int saved = m_service.save(company, values, m_session.lab(u"CODNET"_s));
        if (company == 0 && values.value(u"CODIGO"_s).toString() != shown)
            m_session.dialogs().inform(
                u"O código %1 foi usado por outra estação. A empresa foi gravada com o código %2."_s.arg(
                    shown, values.value(u"CODIGO"_s).toString()));
        // The service's result is handed back to the record form unchanged.
        return saved;
    };
    config.deleteQuestion = [](const QVariantMap &) { return u"Você tem certeza que deseja Excluir esta empresa?"_s; };
    config.remove = [this](int company) { m_service.remove(company); };
    config.closeAfterSave = true;
    m_record = new SingleRecordForm(session.dialogs(), this, fields, std::move(config),
                                    {.gravar = ui->btnGravar, .cancelar = ui->btnCancelar, .excluir = ui->btnExcluir});
    // An id of 0 opens a blank company with the proposed code.
    m_record->open(id);
}

FrmEmpresas::~FrmEmpresas() = default;

void FrmEmpresas::reject()
{
    // Escape and the close button both land here. The dialog stays open whenever the record form's
    // leave() returns false.
    if (m_record->leave())
        QDialog::reject();
}

} // namespace catalog
