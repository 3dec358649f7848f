/*
 * Runs the requisition registration dialog in the variant its RegistrationKind picks, with the
 * traits deciding which boxes are locked, which pickers and screens open, and whether the whole
 * form is read-only. The constructor fills the combos and shows the prepared record through the
 * column-named boxes. An event filter then checks each key box as the user leaves it, and writes
 * the drawn numbers and looked-up names into m_record. save builds the row through record(),
 * repeats the leave checks the toolbar skips, and hands the row to RegistrationService, after
 * which the row counts as stored.
 */
#include "reception/ui/FrmCadastro.h"

#include "ui_FrmCadastro.h"

#include "reception/ui/FormFields.h"
#include "reception/ui/Pickers.h"
#include "reception/ui/QuickRegistrations.h"

#include "common/ui/FocusLeave.h"
#include "common/AgeText.h"
#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/UpperCase.h"
#include "data/ColumnSizes.h"
#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"

#include <QDesktopServices>
#include <QIntValidator>
#include <QFocusEvent>
#include <QUrl>

namespace reception {

namespace {


// Keeps the chosen text across the refill, because the text is read before clear() and looked up
// again afterwards: post "02" stays chosen if the new rows still hold it, and if it is gone
// findText gives -1 and nothing is left chosen.
void fillCombo(QComboBox *combo, const data::Rows &rows, const QString &column)
{
    const QString current = combo->currentText();
    combo->clear();
    for (int i = 0; i < rows.size(); ++i)
        combo->addItem(rows.text(i, column));
    combo->setCurrentIndex(combo->findText(current));
}

} // namespace

FrmCadastro::FrmCadastro(session::Session &session, RegistrationKind kind, Record record, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmCadastro>()), m_session(session),
      m_kind(kind), m_traits(traitsOf(kind)), m_service(session), m_record(std::move(record)),
      m_isNew(m_traits.newRow), m_stored(m_record)
{
    ui->setupUi(this);
    setObjectName(m_traits.screenName);
    // EMAIL is left out of the upper-casing and forced to lower case instead, and the gestation
    // box below takes only whole numbers from 0 to 999.
    upperCaseFields(this, {u"EMAIL"_qs});
    forceLowerCase(ui->edEMAIL);
    ui->edNU_TEMPGES->setValidator(new QIntValidator(0, 999, ui->edNU_TEMPGES));
    common::guarded(session.dialogs(), [&] {
        // The sizes come from the database, so this step runs under guarded like every database
        // step of this form, and a failure is handed to the session's dialogs rather than ending
        // the constructor.
        limitFields(this, data::columnSizes(session.db(), u"PACIENTE"_qs));
    });
    // The toolbar is reached by Tab, never by a click: clicking it leaves a box without
    // its check (a click is no move of the user's out of the box), while Tab into it
    // checks the box left as any other Tab does.
    for (QPushButton *button : {ui->btnGravar, ui->btnCancelar, ui->btnExames, ui->btnSair})
        button->setFocusPolicy(Qt::TabFocus);
    // Saving without leaving the box typed into, shown on the button itself (the text
    // first: a button's text replaces its shortcut).
    const QKeySequence save(QKeySequence::Save);
    ui->btnGravar->setText(u"Gravar (%1)"_qs.arg(save.toString(QKeySequence::NativeText)));
    ui->btnGravar->setShortcut(save);
    ui->btnSair->setText(u"Sair (Esc)"_qs);
    // Only these five boxes are watched by eventFilter, which runs their leave checks. No other
    // box is checked when the user leaves it.
    for (QWidget *w : {static_cast<QWidget *>(ui->cbLAB), static_cast<QWidget *>(ui->edSEXO),
                       static_cast<QWidget *>(ui->edDATA_NASC), static_cast<QWidget *>(ui->edCRM),
                       static_cast<QWidget *>(ui->edC_CONV)})
        w->installEventFilter(this);
    // Once exams are priced the plan stays: neither the picker nor the keyboard changes it.
    if (!m_traits.planRefusal.isEmpty()) {
        // With click focus only, Tab passes over the plan box. Because it is read-only,
        // eventFilter and save also skip leavePlan for it.
        ui->edC_CONV->setReadOnly(true);
        ui->edC_CONV->setFocusPolicy(Qt::ClickFocus);
    }

    connect(ui->btnGravar, &QPushButton::clicked, this, &FrmCadastro::save);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnExames, &QPushButton::clicked, this, &FrmCadastro::openExams);
    connect(ui->btnLocalizarMedico, &QPushButton::clicked, this, &FrmCadastro::findProfessional);
    connect(ui->btnLocalizarConvenio, &QPushButton::clicked, this, &FrmCadastro::findPlan);
    connect(ui->btnCadastroMedico, &QPushButton::clicked, this, &FrmCadastro::newProfessional);
    connect(ui->btnCadastroConvenio, &QPushButton::clicked, this, &FrmCadastro::newPlan);
    connect(ui->btnEmail, &QPushButton::clicked, this, &FrmCadastro::sendMail);

    loadLists();
    showRecord();
    ui->lblCabecalho->setText(m_traits.header);
    // The read-only variant locks every line edit and combo and keeps only Sair and the mail
    // button visible. showEvent and eventFilter also stop early for it.
    if (m_traits.readOnly) {
        for (QLineEdit *edit : findChildren<QLineEdit *>())
            edit->setReadOnly(true);
        for (QWidget *w : findChildren<QComboBox *>())
            w->setEnabled(false);
        for (QPushButton *button : findChildren<QPushButton *>())
            button->setVisible(button == ui->btnSair || button == ui->btnEmail);
    }
}

FrmCadastro::~FrmCadastro() = default;

void FrmCadastro::loadLists()
{
    common::guarded(m_session.dialogs(), [&] {
        fillCombo(ui->cbLAB, m_service.posts(), u"CO_POSTO"_qs);
        fillCombo(ui->cbPRIORIDADE, m_service.priorities(), u"ITEM"_qs);
        fillCombo(ui->cbEMPRESA, m_service.companies(m_traits.orderedCompanies), u"NOME"_qs);
        // The empty first entry lets a requisition carry no company.
        ui->cbEMPRESA->insertItem(0, QString());
    });
}

void FrmCadastro::showRecord()
{
    showFields(this, m_record);
    // Last menstruation date and gestation weeks stay open unless the sex is "M". leaveSex repeats
    // this each time the box is left.
    const bool male = ui->edSEXO->text() == u"M"_qs;
    ui->edDT_ULTMEST->setEnabled(!male);
    ui->edNU_TEMPGES->setEnabled(!male);
}

Record FrmCadastro::record() const
{
    // Only the form's own columns: a stored row keeps what other screens wrote meanwhile.
    Record record;
    for (const char *kept : {"CODIGO_INT", "C_PACIENTE", "PACIENTE", "IDADE", "NO_MEDICO", "C_CONV", "D_CONV", "HORARIO"})
        record.insert(QString::fromLatin1(kept), m_record.value(QString::fromLatin1(kept)));
    // A new row then adds the whole prepared record. The typed boxes go in last, so a typed value
    // wins over both the kept columns and the prepared ones.
    if (m_isNew)
        for (auto it = m_record.cbegin(); it != m_record.cend(); ++it)
            record.insert(it.key(), it.value());
    const Record typed = readFields(this, {u"NU_TEMPGES"_qs});
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        record.insert(it.key(), it.value());
    return record;
}

void FrmCadastro::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The exams button is only shown by a successful save, so each showing starts with it hidden.
    ui->btnExames->hide();
    if (m_traits.readOnly)
        return;
    // Only the new-person variant reloads its lists here, on top of the constructor's load.
    // fillCombo keeps whatever was already chosen.
    if (m_traits.screenName == u"FrmCadastroIncluir"_qs)
        loadLists();
    ui->cbLAB->setFocus();
}

bool FrmCadastro::eventFilter(QObject *watched, QEvent *event)
{
    // Checks run only when the user moved the focus out, and never in the read-only variant. The
    // event always goes on to QDialog, so the box still handles it as usual.
    if (common::leftByUser(event) && !m_traits.readOnly) {
        if (watched == ui->cbLAB)
            leavePost();
        else if (watched == ui->edSEXO)
            leaveSex();
        else if (watched == ui->edDATA_NASC)
            leaveBirthDate();
        else if (watched == ui->edCRM)
            leaveProfessional();
        else if (watched == ui->edC_CONV && !ui->edC_CONV->isReadOnly())
            leavePlan();
    }
    return QDialog::eventFilter(watched, event);
}

// A new row receives its requisition code when the post is chosen. Passing through the
// box again (Tab wrapping round) keeps that number: only another post draws a new one, so
// no number is handed out that no requisition will ever carry.
void FrmCadastro::leavePost()
{
    if (!m_isNew)
        return;
    const QString post = ui->cbLAB->currentText();
    if (post.isEmpty()) {
        // The focus is put back through a queued call so it runs after the focus move now under
        // way has finished. Each leave check below does the same.
        QMetaObject::invokeMethod(ui->cbLAB, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
        return;
    }
    if (post == m_numberedPost && !m_record.value(u"CODIGO_INT"_qs).toString().isEmpty())
        return;
    common::guarded(m_session.dialogs(), [&] {
        // The service returns the sequence number, requisition code and patient code. Each is
        // written both to m_record and to its box, and m_numberedPost is set only once all of them
        // are in.
        const RegistrationService::Numbers numbers =
            m_service.handOutCode(post, m_record.value(u"PACIENTE"_qs).toString(), m_traits.completesPatientCode);
        m_record.insert(u"C_PACIENTE"_qs, numbers.number);
        m_record.insert(u"CODIGO_INT"_qs, numbers.code);
        m_record.insert(u"PACIENTE"_qs, numbers.patientCode);
        ui->edC_PACIENTE->setText(numbers.number);
        ui->edCODIGO_INT->setText(numbers.code);
        ui->edPACIENTE->setText(numbers.patientCode);
        m_numberedPost = post;
        QMetaObject::invokeMethod(ui->edNOME, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    });
}

bool FrmCadastro::leaveSex()
{
    const QString message = RegistrationService::checkSex(ui->edSEXO->text());
    if (!message.isEmpty()) {
        m_session.dialogs().warn(message);
        QMetaObject::invokeMethod(ui->edSEXO, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
        return false;
    }
    const bool male = ui->edSEXO->text() == u"M"_qs;
    ui->edDT_ULTMEST->setEnabled(!male);
    ui->edNU_TEMPGES->setEnabled(!male);
    return true;
}

bool FrmCadastro::leaveBirthDate()
{
    const QString message = RegistrationService::checkBirthDate(ui->edDATA_NASC->date());
    if (!message.isEmpty()) {
        m_session.dialogs().warn(message);
        QMetaObject::invokeMethod(ui->edDATA_NASC, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
        return false;
    }
    // The age text runs from the birth date to today and goes into IDADE, which record() takes
    // from m_record.
    const QString age = common::ageText(ui->edDATA_NASC->date(), QDate::currentDate());
    m_record.insert(u"IDADE"_qs, age);
    ui->edIDADE->setText(age);
    return true;
}

// A code typed by hand is looked up as the picker would have found it: its name shown
// beside it, or the code refused and the focus kept on it. An empty box empties the
// name; the row's own code stays valid even when its professional was deleted since.
bool FrmCadastro::leaveCode(QLineEdit *codeBox, QLineEdit *nameBox, const QString &nameColumn,
                            const std::function<std::optional<QString>(const QString &)> &lookup,
                            const QString &unknownMessage)
{
    // The column is the box's name past its two-letter prefix: "edCRM" gives CRM and "edC_CONV"
    // gives C_CONV. It is used for the comparison with the stored row.
    const QString code = codeBox->text().trimmed();
    const QString codeColumn = codeBox->objectName().mid(2);
    std::optional<QString> name;
    // An empty code is accepted with an empty name. A failing lookup returns false at once,
    // without the unknown-code warning. A lookup that finds nothing leaves name empty for the
    // checks below.
    if (code.isEmpty())
        name = QString();
    else if (!common::guarded(m_session.dialogs(), [&] { name = lookup(code); }))
        return false;
    // Example: an edited row stored with CRM 123 whose lookup now finds nothing still shows its
    // stored NO_MEDICO, because the code is unchanged. Typing 124 instead is refused.
    if (!name && !m_isNew && code == m_stored.value(codeColumn).toString().trimmed())
        name = m_stored.value(nameColumn).toString();
    if (!name) {
        m_session.dialogs().warn(unknownMessage);
        nameBox->clear();
        m_record.insert(nameColumn, QString());
        QMetaObject::invokeMethod(codeBox, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
        return false;
    }
    nameBox->setText(*name);
    m_record.insert(nameColumn, *name);
    return true;
}

bool FrmCadastro::leaveProfessional()
{
    return leaveCode(ui->edCRM, ui->edNO_MEDICO, u"NO_MEDICO"_qs,
                     [this](const QString &code) { return m_service.professionalName(code); },
                     RegistrationService::unknownProfessional(ui->edCRM->text()));
}

bool FrmCadastro::leavePlan()
{
    return leaveCode(ui->edC_CONV, ui->edD_CONV, u"D_CONV"_qs,
                     [this](const QString &code) { return m_service.planName(code); },
                     RegistrationService::unknownPlan(ui->edC_CONV->text()));
}

void FrmCadastro::save()
{
    Record typed = record();
    if (!RegistrationService::isComplete(typed)) {
        m_session.dialogs().warn(RegistrationService::incomplete());
        return;
    }
    // The toolbar does not take the focus, so a box left unchecked is checked here.
    if (!leaveSex() || !leaveProfessional() || (!ui->edC_CONV->isReadOnly() && !leavePlan()))
        return;
    // The row is read again because the checks above wrote the looked-up names into m_record, and
    // record() takes NO_MEDICO and D_CONV from there.
    typed = record();
    ui->edDT_ULTMEST->setEnabled(true);
    ui->edNU_TEMPGES->setEnabled(true);
    if (!common::guarded(m_session.dialogs(), [&] { m_service.save(typed, m_kind, m_isNew); }))
        return;
    // From here on the row counts as stored. leavePost draws no more numbers, record() stops
    // sending the whole prepared record, and leaveCode compares against this saved row.
    m_record = typed;
    m_stored = typed;
    m_isNew = false;
    ui->btnExames->show();
    ui->btnExames->setEnabled(true);
    if (m_traits.examsAfterSave)
        openExams();
}

void FrmCadastro::openScreen(const QString &name)
{
    session::openScreen(m_session, name, this);
}

void FrmCadastro::openExams()
{
    // The code is carried on this form as a dynamic property. A screen opened with this form as
    // its opener finds it by walking its parents, as FrmCaixa::openerRequisition does.
    setProperty("CODIGO_INT", m_record.value(u"CODIGO_INT"_qs));
    openScreen(m_traits.examScreen);
}

void FrmCadastro::findProfessional()
{
    FrmPegamedico picker(m_session, m_traits.doctorPicker, this);
    if (picker.exec() != QDialog::Accepted)
        return;
    const QString crm = picker.chosenText(u"C_MEDI"_qs);
    const QString name = picker.chosenText(u"NOME"_qs);
    // MEDICO codes are longer than the requisition's CRM column: never cut one short.
    if (crm.size() > ui->edCRM->maxLength()) {
        m_session.dialogs().warn(u"O código do profissional %1 tem mais de %2 caracteres e não cabe na requisição."_qs
                                     .arg(crm)
                                     .arg(ui->edCRM->maxLength()));
        return;
    }
    ui->edCRM->setText(crm);
    ui->edNO_MEDICO->setText(name);
    m_record.insert(u"NO_MEDICO"_qs, name);
    // A stored requisition takes the professional at once.
    if (!m_isNew)
        common::guarded(m_session.dialogs(), [&] {
            RequisitionStore(m_session.db())
                .update(m_record.value(u"CODIGO_INT"_qs).toString(), {{u"CRM"_qs, crm}, {u"NO_MEDICO"_qs, name}});
        });
    ui->edC_CONV->setFocus();
}

void FrmCadastro::findPlan()
{
    // A refusal text in the traits blocks the picker and becomes the warning, matching the locked
    // plan box.
    if (!m_traits.planRefusal.isEmpty()) {
        m_session.dialogs().warn(m_traits.planRefusal);
        return;
    }
    FrmPegaconv picker(m_session, m_traits.planPicker, this);
    if (picker.exec() != QDialog::Accepted)
        return;
    ui->edC_CONV->setText(picker.chosenText(u"C_CONV"_qs));
    ui->edD_CONV->setText(picker.chosenText(u"NOME"_qs));
    m_record.insert(u"D_CONV"_qs, picker.chosenText(u"NOME"_qs));
    // Choosing with Enter moves on to TITULAR, and any other choice moves on to the company combo.
    if (picker.chosenByEnter())
        ui->edTITULAR->setFocus();
    else
        ui->cbEMPRESA->setFocus();
}

void FrmCadastro::newProfessional()
{
    FrmMedico2 quick(m_session, this);
    quick.exec();
}

void FrmCadastro::newPlan()
{
    if (!m_traits.quickPlan)
        return;
    FrmConv2 quick(m_session, this);
    quick.exec();
}

void FrmCadastro::sendMail()
{
    // Mail is sent only when the traits allow it and an address is typed. The address is opened as
    // a mailto link by the desktop's mail handler.
    if (m_traits.mailButton && !ui->edEMAIL->text().isEmpty())
        QDesktopServices::openUrl(QUrl(u"mailto:"_qs + ui->edEMAIL->text()));
}

} // namespace reception
