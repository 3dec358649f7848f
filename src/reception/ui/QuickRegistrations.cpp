/*
 * Two dialogs that register catalog entries on the spot, mapping fields to columns by widget name.
 * FrmMedico2 sets letter case, limits each field to its MEDICO column size, fills the council
 * choices, and on "Gravar" passes readFields to QuickCatalogEntry::addProfessional with the lab's
 * CODNET. FrmConv2 does the same for a plan (CONVENIO) and proposes the next plan code. It also
 * keeps a contact editor: fields prefixed "ct", driven by common::RecordForm through Screen
 * callbacks over m_contactRows. Those rows are read again by plan code after each contact save and
 * delete.
 */
#include "reception/ui/QuickRegistrations.h"

#include "ui_FrmConv2.h"
#include "ui_FrmMedico2.h"

#include "reception/ui/FormFields.h"

#include "reception/QuickCatalogEntry.h"

#include "catalog/ProfessionalService.h"
#include "common/Dialogs.h"
#include "common/ui/ChoiceBox.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/RecordForm.h"
#include "common/ui/UpperCase.h"
#include "data/ColumnSizes.h"
#include "session/Session.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

namespace reception {

namespace {

// Blank text is ignored; QUrl::fromUserInput also takes a bare host name as typed.
void openUrl(const QString &url)
{
    if (!url.trimmed().isEmpty())
        QDesktopServices::openUrl(QUrl::fromUserInput(url.trimmed()));
}

} // namespace

FrmMedico2::FrmMedico2(session::Session &session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmMedico2>()), m_session(session)
{
    ui->setupUi(this);
    // EMAIL and HOMEPAGE, named here, are then forced to lower case instead.
    upperCaseFields(this, {u"EMAIL"_qs, u"HOMEPAGE"_qs, u"SENHA"_qs});
    forceLowerCase(ui->edEMAIL);
    forceLowerCase(ui->edHOMEPAGE);
    // If sizes or councils cannot be read, the error is reported and the dialog still opens.
    common::guarded(session.dialogs(), [&] {
        limitFields(this, data::columnSizes(session.db(), u"MEDICO"_qs));
        // The same councils, stored the same way, as the professionals' own form.
        common::setChoices(ui->cbCONSELHO_NOME, catalog::ProfessionalService(session.db()).councils());
    });
    connect(ui->btnGravar, &QPushButton::clicked, this, &FrmMedico2::save);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnHomePage, &QPushButton::clicked, this, [this] { openUrl(ui->edHOMEPAGE->text()); });
    connect(ui->btnEmail, &QPushButton::clicked, this, [this] {
        if (!ui->edEMAIL->text().isEmpty())
            openUrl(u"mailto:"_qs + ui->edEMAIL->text());
    });
}

FrmMedico2::~FrmMedico2() = default;

void FrmMedico2::save()
{
    // The dialog closes only when the insert does not throw; otherwise it stays open with what was
    // typed.
    if (common::guarded(m_session.dialogs(), [&] {
            QuickCatalogEntry(m_session.db()).addProfessional(readFields(this), m_session.lab(u"CODNET"_qs));
        }))
        accept();
}

FrmConv2::FrmConv2(session::Session &session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmConv2>()), m_session(session)
{
    ui->setupUi(this);
    upperCaseFields(this, {u"V_US"_qs});
    // The contact fields, prefixed "ct", get the same case rule with E_MAIL named.
    upperCaseFields(this, {u"E_MAIL"_qs}, u"ct"_qs);
    common::guarded(session.dialogs(), [&] {
        QuickCatalogEntry entry(session.db());
        limitFields(this, data::columnSizes(session.db(), u"CONVENIO"_qs));
        limitFields(this, data::columnSizes(session.db(), u"CONTATO"_qs), u"ct"_qs);
        const data::Rows tables = entry.priceTables();
        // A leading empty item lets the plan be saved without a price table.
        ui->cbC_TAB->addItem(QString());
        for (int i = 0; i < tables.size(); ++i)
            ui->cbC_TAB->addItem(tables.text(i, u"C_TAB"_qs));
        // Contacts are read and saved under this box's code, so changing the code changes which
        // contacts reloadContacts reads.
        ui->edC_CONV->setText(entry.nextPlanCode());
    });
    connect(ui->btnGravar, &QPushButton::clicked, this, &FrmConv2::save);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    common::RecordState::Screen screen;
    screen.count = [this] { return m_contactRows.size(); };
    screen.keyAt = [this](int row) { return m_contactRows.value(row, u"ID"_qs); };
    // A contact is located by its ID column; an ID not among the rows read gives -1.
    screen.rowOf = [this](const QVariant &id) {
        for (int i = 0; i < m_contactRows.size(); ++i)
            if (m_contactRows.value(i, u"ID"_qs) == id)
                return i;
        return -1;
    };
    screen.show = [this](int row) { showContact(row); };
    // A contact counts as complete only when its name is not blank.
    screen.isComplete = [this] { return !ui->ctNOME->text().trimmed().isEmpty(); };
    screen.save = [this] { return saveContact(); };
    screen.reload = [this] { reloadContacts(); };
    screen.remove = [this] {
        // The row deleted is the one at the form's current position, found by its ID; the rows are
        // then read again.
        QuickCatalogEntry(m_session.db()).removeContact(m_contactRows.value(m_contacts->state().row(), u"ID"_qs));
        reloadContacts();
    };
    screen.deleteQuestion = [this] { return u"Deseja excluir este contato para "_qs + ui->ctNOME->text() + u" ?"_qs; };
    screen.incompleteMessage = QuickCatalogEntry::planIncomplete();
    m_contacts = new common::RecordForm(session.dialogs(), std::move(screen),
                                        {.previous = ui->btnAnterior,
                                         .next = ui->btnProximo,
                                         .novo = ui->btnNovoContato,
                                         .gravar = ui->btnGravarContato,
                                         .cancelar = ui->btnCancelarContato,
                                         .excluir = ui->btnExcluirContato},
                                        this);
    // Every line edit named "ct" followed by a capital letter is handed to the form to watch.
    m_contacts->watch(findChildren<QLineEdit *>(QRegularExpression(u"^ct[A-Z]"_qs)));
    // The contacts are read first so the form starts with rows to show.
    m_contacts->run([this] {
        reloadContacts();
        m_contacts->state().start();
        return true;
    });
}

FrmConv2::~FrmConv2() = default;

void FrmConv2::reloadContacts()
{
    m_contactRows = QuickCatalogEntry(m_session.db()).contacts(ui->edC_CONV->text());
}

void FrmConv2::showContact(int row)
{
    m_contacts->setLoading(true);
    // showFields writes the row into the "ct" fields while the form's loading flag is on.
    showFields(this, m_contactRows.record(row), u"ct"_qs);
    m_contacts->setLoading(false);
}

QVariant FrmConv2::saveContact()
{
    QVariant id;
    // A new contact is saved with a null ID; an edited one uses the ID of the current row.
    const QVariant current = m_contacts->state().mode() == common::RecordState::Mode::Inserting
                                 ? QVariant()
                                 : m_contactRows.value(m_contacts->state().row(), u"ID"_qs);
    // If saving throws, id stays invalid, and that invalid value is what screen.save returns.
    common::guarded(m_session.dialogs(), [&] {
        id = QuickCatalogEntry(m_session.db())
                 .saveContact(current, readFields(this, {}, u"ct"_qs), ui->edC_CONV->text(), m_session.lab(u"CODNET"_qs));
        reloadContacts();
    });
    return id;
}

void FrmConv2::save()
{
    if (common::guarded(m_session.dialogs(), [&] {
            QuickCatalogEntry(m_session.db()).addPlan(readFields(this), m_session.lab(u"CODNET"_qs));
        }))
        accept();
}

} // namespace reception
