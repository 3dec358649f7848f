/*
 * Runs the plan form. A SingleRecordForm edits one plan row through PlanService, and a
 * common::RecordForm below it browses and edits that plan's contacts; each has its own
 * RecordFields. The two share state: contacts are read by the plan's code, showing a plan reloads
 * them unless a contact is being typed, and saving a contact first saves the plan when it is new
 * or changed. Closing applies the contact's leaving rule before the plan's.
 */
#include "catalog/ui/FrmConv.h"

#include "ui_FrmConv.h"

#include "catalog/ui/RecordFields.h"
#include "catalog/ui/SingleRecordForm.h"
#include "common/Dialogs.h"
#include "common/ui/Masks.h"
#include "common/ui/RecordForm.h"
#include "session/Session.h"

#include <QDesktopServices>
#include <QUrl>

namespace catalog {

using namespace Qt::StringLiterals;
using Kind = RecordFields::Kind;

namespace {
const QString kIncomplete = u"Não posso gravar registro incompleto!"_s;
}

FrmConv::FrmConv(Session &session, int id, const QString &newCode, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmConv>()), m_session(session), m_service(session.db())
{
    ui->setupUi(this);
    // The empty first entry lets a plan have no table code.
    ui->cbC_TAB->addItem(QString());
    ui->cbC_TAB->addItems(m_service.tableCodes());

    m_fields = new RecordFields(this);
    m_fields->add(ui->edC_CONV, u"C_CONV"_s);
    m_fields->add(ui->edNOME, u"NOME"_s);
    m_fields->add(ui->edRAZAO, u"RAZAO"_s);
    m_fields->add(ui->edCODIGO_OPERADORA, u"CODIGO_OPERADORA"_s);
    m_fields->add(ui->edREGISTRO_ANS, u"REGISTRO_ANS"_s);
    m_fields->add(ui->cbC_TAB, u"C_TAB"_s);
    m_fields->add(ui->edV_US, u"V_US"_s, Kind::Money);
    m_fields->add(ui->edFATURA, u"FATURA"_s);
    m_fields->add(ui->edCGI, u"CGI"_s);
    m_fields->add(ui->edINSCRICAO, u"INSCRICAO"_s);
    m_fields->add(ui->edNO_ENDER, u"NO_ENDER"_s);
    m_fields->add(ui->edNO_BAIRRO, u"NO_BAIRRO"_s);
    m_fields->add(ui->edNO_CIDADE, u"NO_CIDADE"_s);
    m_fields->add(ui->edCO_UF, u"CO_UF"_s);
    m_fields->addMasked(ui->edCO_CEP, u"CO_CEP"_s, u"99.999-999"_s);

    SingleRecordForm::Config plan;
    plan.load = [this](int planId) { return m_service.byId(planId); };
    // A new plan starts with only the proposed code filled in; every other field is empty.
    plan.newValues = [newCode] { return QVariantMap{{u"C_CONV"_s, newCode}}; };
    // Code and name only need to be non-empty; the text is not trimmed, so a value of spaces
    // counts as filled.
    plan.isComplete = [](const QVariantMap &v) {
        return !v.value(u"C_CONV"_s).toString().isEmpty() && !v.value(u"NOME"_s).toString().isEmpty();
    };
    plan.incompleteMessage = kIncomplete;
    plan.save = [this](int planId, QVariantMap &values) {
        return m_service.save(planId, values, m_session.lab(u"CODNET"_s));
    };
    plan.deleteQuestion = [this](const QVariantMap &) {
        // The question is built from the stored row rather than the typed fields, so it names the
        // plan as it was last saved.
        const data::Rows &row = m_plan->row();
        return m_service.deleteQuestion(row.text(0, u"C_CONV"_s), row.text(0, u"NOME"_s));
    };
    plan.remove = [this](int planId) { m_service.remove(planId); };
    plan.shown = [this] { planShown(); };
    plan.closeAfterDeleteQuestion = true;
    m_plan = new SingleRecordForm(session.dialogs(), this, m_fields, std::move(plan),
                                  {.gravar = ui->btnGravar, .cancelar = ui->btnCancelar, .excluir = ui->btnExcluir});

    m_contactFields = new RecordFields(this);
    m_contactFields->add(ui->edContatoNOME, u"NOME"_s);
    m_contactFields->add(ui->edContatoSETOR, u"SETOR"_s);
    m_contactFields->add(ui->edContatoFUNC, u"FUNC"_s);
    m_contactFields->addMasked(ui->edContatoTEL1, u"TEL1"_s, common::phoneMask());
    m_contactFields->addMasked(ui->edContatoTEL2, u"TEL2"_s, common::phoneMask());
    m_contactFields->addMasked(ui->edContatoTEL3, u"TEL3"_s, common::phoneMask());
    m_contactFields->add(ui->edContatoE_MAIL, u"E_MAIL"_s);

    common::RecordState::Screen contacts;
    contacts.count = [this] { return int(m_contacts.size()); };
    // Contacts are located by ID, so after a reload the form can find the same contact again even
    // if the rows have shifted.
    contacts.keyAt = [this](int row) { return m_contacts.value(row, u"ID"_s); };
    contacts.rowOf = [this](const QVariant &contactId) { return contactRow(contactId); };
    contacts.show = [this](int row) { showContact(row); };
    contacts.isComplete = [this] { return !m_contactFields->value(u"NOME"_s).isNull(); };
    contacts.save = [this] { return saveContact(); };
    contacts.reload = [this] { readContacts(); };
    contacts.remove = [this] {
        // m_contactId is the contact on screen, as set by showContact.
        m_service.removeContact(m_contactId);
        readContacts();
    };
    contacts.deleteQuestion = [this] {
        return u"Deseja excluir este contato para "_s + ui->edContatoNOME->text() + u" ?"_s;
    };
    contacts.incompleteMessage = kIncomplete;
    m_contactForm = new common::RecordForm(session.dialogs(), std::move(contacts),
                                           {.previous = ui->btnContatoAnterior,
                                            .next = ui->btnContatoProximo,
                                            .novo = ui->btnContatoNovo,
                                            .gravar = ui->btnContatoGravar,
                                            .cancelar = ui->btnContatoCancelar,
                                            .excluir = ui->btnContatoExcluir},
                                           this);
    // Typing in any contact field marks the contact as edited and refreshes the buttons straight
    // away.
    m_contactFields->edited = [this] {
        m_contactForm->state().edited();
        m_contactForm->updateButtons();
    };
    connect(ui->btnContatoNovo, &QPushButton::clicked, ui->edContatoNOME, qOverload<>(&QWidget::setFocus));
    connect(ui->btnEmail, &QPushButton::clicked, this, [this] {
        // A blank address opens nothing.
        const QString address = ui->edContatoE_MAIL->text().trimmed();
        if (!address.isEmpty())
            QDesktopServices::openUrl(QUrl(u"mailto:"_s + address));
    });

    // Showing a plan runs planShown, which uses m_contactForm, so the plan is opened only after
    // the contact form exists.
    m_plan->open(id);
}

FrmConv::~FrmConv() = default;

int FrmConv::planId() const
{
    return m_plan->id();
}

// Closing the window follows the leaving rule for the contact being typed, then the plan's.
void FrmConv::reject()
{
    // The && stops at the contact: if the contact refuses to leave, the plan's rule is never asked
    // and the window stays open.
    if (m_contactForm->run([this] { return m_contactForm->state().leave(); }) && m_plan->leave())
        QDialog::reject();
}

QString FrmConv::planCode() const
{
    // Empty when no row is loaded, as for a plan not yet saved.
    return m_plan->row().isEmpty() ? QString() : m_plan->row().text(0, u"C_CONV"_s);
}

// A stored plan keeps its code: requisitions and contacts know it by that code.
void FrmConv::planShown()
{
    ui->edC_CONV->setReadOnly(m_plan->id() != 0);
    // A contact being typed stays as it is while its plan is saved.
    if (m_contactForm->state().mode() != common::RecordState::Mode::Browsing)
        return;
    // Reads the shown plan's contacts and restarts the contact form, inside run.
    m_contactForm->run([this] {
        readContacts();
        m_contactForm->state().start();
        return true;
    });
}

void FrmConv::readContacts()
{
    // A plan with no code has not been stored, so the contact list is emptied rather than queried.
    m_contacts = planCode().isEmpty() ? data::Rows() : m_service.contacts(planCode());
}

int FrmConv::contactRow(const QVariant &contactId) const
{
    for (int i = 0; i < m_contacts.size(); ++i)
        if (m_contacts.value(i, u"ID"_s) == contactId)
            return i;
    // Returns -1 when the ID is not among the rows last read.
    return -1;
}

void FrmConv::showContact(int row)
{
    // A negative row sets the contact ID to 0, so a later save passes 0 to saveContact.
    m_contactId = row >= 0 ? m_contacts.value(row, u"ID"_s).toInt() : 0;
    m_contactFields->load(m_contacts, row);
}

// A contact belongs to a stored plan: a new or changed plan is saved first, by its own
// rule (an incomplete plan is refused with its message and the contact waits).
QVariant FrmConv::saveContact()
{
    // The ID and the typed values are captured before any plan save, so the contact written is the
    // one that was on screen when Gravar was pressed.
    const int contactId = m_contactId;
    const QVariantMap typed = m_contactFields->read();
    // The plan is saved first when it is unsaved (ID 0) or is being edited, because the contact is
    // stored under the plan's code.
    if (m_plan->id() == 0 || m_plan->form()->state().mode() != common::RecordState::Mode::Browsing) {
        const bool saved = m_plan->form()->run([this] { return m_plan->form()->state().save(); });
        m_plan->updateButtons();
        // An empty result tells the contact form that nothing was saved; for example, a new plan
        // without a name stays unsaved, and so does its contact.
        if (!saved || m_plan->id() == 0)
            return {};
    }
    // The returned ID becomes the current contact and is handed back, so the form can find its row
    // after readContacts.
    m_contactId = m_service.saveContact(contactId, typed, planCode(), m_session.lab(u"CODNET"_s));
    readContacts();
    return m_contactId;
}

} // namespace catalog
