/*
 * The professional form binds its boxes to record columns through RecordFields and hands loading,
 * checking, saving and deleting to SingleRecordForm, each backed by ProfessionalService. The
 * constructor fills the council choices and wires everything before opening record id. Any
 * dismissal goes through reject, which closes only when SingleRecordForm::leave allows it.
 */
#include "catalog/ui/FrmMedicos.h"

#include "ui_FrmMedicos.h"

#include "catalog/ui/RecordFields.h"
#include "catalog/ui/SingleRecordForm.h"
#include "common/ui/ChoiceBox.h"
#include "common/ui/Masks.h"
#include "session/Session.h"

#include <QDesktopServices>
#include <QUrl>

namespace catalog {

using namespace Qt::StringLiterals;
using Kind = RecordFields::Kind;

// The address is trimmed for both the empty test and the URL. With prefix "mailto:" and " a@b ",
// the URL is "mailto:a@b"; the home page passes no prefix and lets QUrl::fromUserInput pick the
// scheme.
void openAddress(const QString &prefix, const QString &address)
{
    if (!address.trimmed().isEmpty())
        QDesktopServices::openUrl(QUrl::fromUserInput(prefix + address.trimmed()));
}

QString FrmMedicos::deleteQuestion(const QString &nome)
{
    return u"Você tem certeza que deseja Excluir o(a) %1?"_s.arg(nome);
}

FrmMedicos::FrmMedicos(Session &session, int id, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmMedicos>()), m_session(session), m_service(session.db())
{
    ui->setupUi(this);
    // The council choices are set before open(id) loads the record into the boxes.
    common::setChoices(ui->cbCONSELHO_NOME, m_service.councils());

    auto *fields = new RecordFields(this);
    fields->add(ui->edC_MEDI, u"C_MEDI"_s);
    fields->add(ui->cbCONSELHO_NOME, u"CONSELHO_NOME"_s);
    fields->add(ui->edCONSELHO_UF, u"CONSELHO_UF"_s);
    fields->add(ui->edNOME, u"NOME"_s);
    fields->add(ui->edSENHA, u"SENHA"_s, Kind::Plain);
    fields->add(ui->edLANCA_NET, u"LANCA_NET"_s);
    fields->add(ui->edNO_ENDER, u"NO_ENDER"_s);
    fields->add(ui->edCIDADE, u"CIDADE"_s);
    fields->add(ui->edESTADO, u"ESTADO"_s);
    fields->add(ui->edCO_CEP, u"CO_CEP"_s);
    fields->addMasked(ui->edNO_FONE, u"NO_FONE"_s, common::phoneMask());
    fields->addMasked(ui->edNO_FONE2, u"NO_FONE2"_s, common::phoneMask());
    fields->add(ui->edHOMEPAGE, u"HOMEPAGE"_s, Kind::Lower);
    fields->add(ui->edEMAIL, u"EMAIL"_s, Kind::Lower);

    SingleRecordForm::Config config;
    config.load = [this](int professional) { return m_service.byId(professional); };
    config.isComplete = &ProfessionalService::isComplete;
    config.incompleteMessage = u"Não posso gravar um cadastro incompleto!"_s;
    // values is passed by reference to the service, together with the lab's CODNET value.
    config.save = [this](int professional, QVariantMap &values) {
        return m_service.save(professional, values, m_session.lab(u"CODNET"_s));
    };
    // The question uses NOME from the loaded row, not the typed box, and ignores the values map.
    config.deleteQuestion = [this](const QVariantMap &) {
        return deleteQuestion(m_record->row().text(0, u"NOME"_s));
    };
    config.remove = [this](int professional) { m_service.remove(professional); };
    config.closeAfterDeleteQuestion = true;
    m_record = new SingleRecordForm(session.dialogs(), this, fields, std::move(config),
                                    {.gravar = ui->btnGravar, .cancelar = ui->btnCancelar, .excluir = ui->btnExcluir});
    connect(ui->btnHomePage, &QPushButton::clicked, this, [this] { openAddress({}, ui->edHOMEPAGE->text()); });
    connect(ui->btnEmail, &QPushButton::clicked, this, [this] { openAddress(u"mailto:"_s, ui->edEMAIL->text()); });
    // This runs last, after every field, button and handler is in place; id 0 opens a new
    // professional.
    m_record->open(id);
}

FrmMedicos::~FrmMedicos() = default;

// Escape, the title bar close and any other rejection ask leave first; when it returns false the
// dialog stays open.
void FrmMedicos::reject()
{
    if (m_record->leave())
        QDialog::reject();
}

} // namespace catalog
