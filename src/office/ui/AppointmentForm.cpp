/*
 * Lays out the appointment's patient and contact boxes and converts them to and from a map keyed
 * by column. Each plain text box is registered by column name in m_edits, so values and setValues
 * walk one map. The two dates, the exams text and CODNET are handled separately. The event filter
 * watches the sex and birth-date boxes: when the user leaves one, it warns about a missing sex or
 * an invalid birth date, or fills in the age. values throws a refusal when a typed date is not a
 * calendar day.
 */
#include "office/ui/AppointmentForm.h"

#include "office/AppointmentService.h"

#include "common/ui/FocusLeave.h"
#include "common/Dialogs.h"
#include "common/UserError.h"
#include "common/ui/DateField.h"
#include "common/ui/Masks.h"
#include "common/ui/UpperCase.h"

#include <QDesktopServices>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QUrl>

namespace office {
namespace {

// A masked box left as its mask holds no value.
QVariant maskedValue(const QLineEdit *edit)
{
    // A masked box keeps its separators even when empty, so a blank CEP still has its dashes. With
    // no digit at all the result is an empty string; otherwise it is the box's text as returned.
    QString digits = edit->text();
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    return digits.isEmpty() ? QVariant(QString()) : QVariant(edit->text());
}

// A day typed that is no calendar day (32/13/2026) cannot be stored: it would be kept as
// no date at all, and the appointment would vanish from every printed period.
QVariant typedDate(const DateField *field, const QString &refusal)
{
    // Only a box holding something that is not a valid day is refused; a blank box passes.
    if (!field->isBlank() && !field->date().isValid())
        throw common::Refusal(refusal);
    return field->date();
}


} // namespace

AppointmentForm::AppointmentForm(Dialogs &dialogs, QWidget *parent) : QWidget(parent), m_dialogs(dialogs)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    // Puts a label in the given cell and ties it to its box as buddy.
    const auto label = [&](const QString &text, QWidget *buddy, int r, int c) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        grid->addWidget(l, r, c);
    };

    m_dataAgenda = new DateField(this);
    m_dataAgenda->setObjectName(QStringLiteral("edDATA_AGENDA"));
    label(QStringLiteral("Data agendada"), m_dataAgenda, row, 0);
    grid->addWidget(m_dataAgenda, row, 1);
    // RGLAB shows the PACIENTE column read-only: setValues fills it and values returns it
    // unchanged.
    QLineEdit *rglab = addText(QStringLiteral("PACIENTE"), 15);
    rglab->setReadOnly(true);
    label(QStringLiteral("RGLAB"), rglab, row, 2);
    grid->addWidget(rglab, row, 3);
    ++row;

    QLineEdit *nome = addText(QStringLiteral("NOME"), 50);
    forceUpperCase(nome);
    label(QStringLiteral("Paciente"), nome, row, 0);
    grid->addWidget(nome, row, 1, 1, 3);
    ++row;

    // Limited to one upper-case letter (F or M per the tooltip); checkSex warns when it is left
    // empty.
    QLineEdit *sexo = addText(QStringLiteral("SEXO"), 1);
    forceUpperCase(sexo);
    sexo->setToolTip(QStringLiteral("F = Feminino -  M = Masculino"));
    sexo->setMaximumWidth(40);
    // The form filters this box's events, so leaving it runs checkSex.
    sexo->installEventFilter(this);
    label(QStringLiteral("Sexo"), sexo, row, 0);
    grid->addWidget(sexo, row, 1, Qt::AlignLeft);
    m_dataNasc = new DateField(this);
    m_dataNasc->setObjectName(QStringLiteral("edDATA_NASC"));
    // Leaving the birth date runs checkBirth, which fills in IDADE.
    m_dataNasc->installEventFilter(this);
    auto *birthRow = new QHBoxLayout;
    birthRow->addWidget(m_dataNasc);
    // IDADE is filled by checkBirth, not typed. Because it is in m_edits, it is saved and loaded
    // like the other columns.
    QLineEdit *idade = addText(QStringLiteral("IDADE"), 10);
    idade->setReadOnly(true);
    idade->setMaximumWidth(80);
    auto *lblIdade = new QLabel(QStringLiteral("Idade"), this);
    lblIdade->setBuddy(idade);
    birthRow->addWidget(lblIdade);
    birthRow->addWidget(idade);
    birthRow->addStretch();
    label(QStringLiteral("Data nasc."), m_dataNasc, row, 2);
    grid->addLayout(birthRow, row, 3);
    ++row;

    auto *phones = new QHBoxLayout;
    // The three phone columns share one mask; values turns any of them left without digits into an
    // empty string.
    for (const char *column : {"FONE", "FONE1", "FONE2"}) {
        QLineEdit *phone = addText(QString::fromLatin1(column), 15);
        phone->setInputMask(common::phoneMask() + QStringLiteral(";_"));
        phones->addWidget(phone);
    }
    auto *lblFones = new QLabel(QStringLiteral("Telefone(s)"), this);
    // The label's buddy is the first phone box, looked up by its column.
    lblFones->setBuddy(m_edits.value(QStringLiteral("FONE")));
    grid->addWidget(lblFones, row, 0);
    grid->addLayout(phones, row, 1, 1, 3);
    ++row;

    QLineEdit *endereco = addText(QStringLiteral("ENDERECO"), 200);
    forceUpperCase(endereco);
    label(QStringLiteral("Endereço"), endereco, row, 0);
    grid->addWidget(endereco, row, 1, 1, 3);
    ++row;

    QLineEdit *bairro = addText(QStringLiteral("BAIRRO"), 50);
    forceUpperCase(bairro);
    label(QStringLiteral("Bairro"), bairro, row, 0);
    grid->addWidget(bairro, row, 1);
    QLineEdit *cidade = addText(QStringLiteral("CIDADE"), 50);
    forceUpperCase(cidade);
    label(QStringLiteral("Cidade"), cidade, row, 2);
    grid->addWidget(cidade, row, 3);
    ++row;

    QLineEdit *uf = addText(QStringLiteral("UF"), 2);
    forceUpperCase(uf);
    uf->setMaximumWidth(40);
    label(QStringLiteral("UF"), uf, row, 0);
    grid->addWidget(uf, row, 1, Qt::AlignLeft);
    QLineEdit *cep = addText(QStringLiteral("CEP"), 10);
    // The dashes stay in the stored value, because values does not strip separators.
    cep->setInputMask(QStringLiteral("99-999-999;_"));
    cep->setMaximumWidth(120);
    label(QStringLiteral("CEP"), cep, row, 2);
    grid->addWidget(cep, row, 3, Qt::AlignLeft);
    ++row;

    QLineEdit *email = addText(QStringLiteral("EMAIL"), 200);
    forceLowerCase(email);
    auto *mail = new QToolButton(this);
    mail->setObjectName(QStringLiteral("btnEmail"));
    mail->setText(QStringLiteral("✉"));
    mail->setToolTip(QStringLiteral("Enviar e-mail"));
    // Does nothing for an empty address; otherwise it opens a mailto link with the trimmed
    // address.
    connect(mail, &QToolButton::clicked, this, [email] {
        if (!email->text().trimmed().isEmpty())
            QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + email->text().trimmed()));
    });
    auto *mailRow = new QHBoxLayout;
    mailRow->addWidget(email, 1);
    mailRow->addWidget(mail);
    label(QStringLiteral("E-mail"), email, row, 0);
    grid->addLayout(mailRow, row, 1, 1, 3);
    ++row;

    QLineEdit *responsavel = addText(QStringLiteral("RESPONSAVEL"), 200);
    forceUpperCase(responsavel);
    label(QStringLiteral("Responsável"), responsavel, row, 0);
    grid->addWidget(responsavel, row, 1, 1, 3);
    ++row;

    m_exames = new QPlainTextEdit(this);
    m_exames->setObjectName(QStringLiteral("edEXAMES"));
    // Tab moves to the next box instead of typing a tab character.
    m_exames->setTabChangesFocus(true);
    m_exames->setMaximumHeight(70);
    label(QStringLiteral("Exames"), m_exames, row, 0);
    grid->addWidget(m_exames, row, 1, 1, 3);
    // Columns 1 and 3 hold the boxes and take the extra width, while the label columns stay
    // narrow.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

QLineEdit *AppointmentForm::addText(const QString &column, int maxLength)
{
    auto *edit = new QLineEdit(this);
    // Object names are "ed" plus the column (edNOME); the map key is the column alone.
    edit->setObjectName(QStringLiteral("ed") + column);
    edit->setMaxLength(maxLength);
    m_edits.insert(column, edit);
    return edit;
}

QVariantMap AppointmentForm::values() const
{
    QVariantMap values;
    // Masked boxes go through maskedValue; all other boxes give their text as typed, including the
    // read-only RGLAB and IDADE.
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        values.insert(it.key(), it.value()->inputMask().isEmpty() ? QVariant(it.value()->text()) : maskedValue(it.value()));
    // Either date may throw here, so the caller gets no map at all when a day is impossible.
    values.insert(QStringLiteral("DATA_AGENDA"), typedDate(m_dataAgenda, AppointmentService::invalidAppointmentDate()));
    values.insert(QStringLiteral("DATA_NASC"), typedDate(m_dataNasc, AppointmentService::invalidBirth()));
    // The exams box has no length limit while typing, so its text is cut to 200 characters here.
    values.insert(QStringLiteral("EXAMES"), m_exames->toPlainText().left(200));
    // CODNET is never shown: it is whatever setValues last received, or a null variant before any
    // load.
    values.insert(QStringLiteral("CODNET"), m_codnet);
    return values;
}

void AppointmentForm::setValues(const QVariantMap &values)
{
    // A column missing from the map empties its box, because the missing key's value converts to
    // an empty string.
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        it.value()->setText(values.value(it.key()).toString());
    // A missing or non-date value gives an invalid QDate, which is passed to the field as it is.
    m_dataAgenda->setDate(values.value(QStringLiteral("DATA_AGENDA")).toDate());
    m_dataNasc->setDate(values.value(QStringLiteral("DATA_NASC")).toDate());
    m_exames->setPlainText(values.value(QStringLiteral("EXAMES")).toString());
    m_codnet = values.value(QStringLiteral("CODNET"));
}

bool AppointmentForm::checkBirth()
{
    // For a valid day the age is worked out against today and written to IDADE. An invalid one
    // warns, returns the focus to the box and leaves IDADE as it was.
    const QDate birth = m_dataNasc->date();
    if (!birth.isValid()) {
        m_dialogs.warn(AppointmentService::invalidBirth());
        m_dataNasc->setFocus();
        return false;
    }
    m_edits.value(QStringLiteral("IDADE"))->setText(AppointmentService::age(birth, QDate::currentDate()));
    return true;
}

bool AppointmentForm::checkSex()
{
    QLineEdit *sexo = m_edits.value(QStringLiteral("SEXO"));
    // Only emptiness is checked here; any letter passes.
    if (!sexo->text().trimmed().isEmpty())
        return true;
    m_dialogs.warn(AppointmentService::sexRequired());
    sexo->setFocus();
    return false;
}

bool AppointmentForm::eventFilter(QObject *watched, QEvent *event)
{
    // The checks run only when common::leftByUser reports a leave, and their results are ignored
    // here. The event always goes on to QWidget's filter, so it is never swallowed.
    if (common::leftByUser(event)) {
        if (watched == m_dataNasc)
            checkBirth();
        else if (watched == m_edits.value(QStringLiteral("SEXO")))
            checkSex();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace office
