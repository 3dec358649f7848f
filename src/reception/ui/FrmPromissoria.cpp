/*
 * Shows a promissory-note form in two modes. A new note for a requisition code is numbered by
 * PromissoryService::nextNumber and saved with Gravar. A stored note is loaded from its map and
 * shown read-only. build lays out both modes and adds Gravar only for a new note. save stores the
 * typed fields, reads the stored map back into m_stored and locks the form. print previews
 * m_stored when present, or else a note composed from the typed fields, the shown number and
 * today's date.
 */
#include "reception/ui/FrmPromissoria.h"

#include "reception/PromissoryService.h"
#include "reception/ui/CaixaBoxes.h"

#include "common/Formats.h"
#include "common/ui/DateField.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/UpperCase.h"
#include "session/Session.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reception {

namespace {
// The same question is asked before each preview, by both save and print.
const QString kQuestion = QStringLiteral("Deseja imprimir a Nota Promissória?");

// Each field made here is upper-cased and length-limited; for example, CPF allows 15 characters.
QLineEdit *field(const char *name, int maxLength, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    forceUpperCase(edit);
    return edit;
}
} // namespace

FrmPromissoria::FrmPromissoria(session::Session &session, const QString &codigoInt, QWidget *parent)
    : QDialog(parent), m_session(session), m_code(codigoInt)
{
    setObjectName(QStringLiteral("FrmPromissoria"));
    build(false);
    // The number shown is the one the service offers next; save later shows the number actually
    // stored.
    common::guarded(session.dialogs(),
                    [&] { m_numero->setText(QString::number(PromissoryService(m_session).nextNumber())); });
}

FrmPromissoria::FrmPromissoria(session::Session &session, const QVariantMap &stored, QWidget *parent)
    : QDialog(parent), m_session(session), m_code(stored.value(QStringLiteral("CODIGOINT")).toString()), m_stored(stored)
{
    setObjectName(QStringLiteral("FrmPromissoriaConsulta"));
    build(true);
    // A stored note's ID is its number.
    m_numero->setText(stored.value(QStringLiteral("ID")).toString());
    m_vencimento->setDate(stored.value(QStringLiteral("VENCIMENTO")).toDate());
    m_valor->setText(stored.value(QStringLiteral("VALOR")).toString());
    m_cpf->setText(stored.value(QStringLiteral("CPF")).toString());
    m_cidadeUf->setText(stored.value(QStringLiteral("CIDADEUF")).toString());
    m_endereco->setText(stored.value(QStringLiteral("ENDERECO")).toString());
    setReadOnly();
}

void FrmPromissoria::build(bool stored)
{
    setWindowTitle(QStringLiteral("Nota Promissória"));
    auto *layout = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral("Nota Promissória"), this);
    header->setAlignment(Qt::AlignCenter);
    header->setProperty("papel", QStringLiteral("cabecalho"));
    layout->addWidget(header);
    auto *form = new QFormLayout;
    m_numero = new QLineEdit(this);
    m_numero->setObjectName(QStringLiteral("edID"));
    // The number is never typed; it comes from the service or the stored note.
    m_numero->setReadOnly(true);
    m_numero->setMaximumWidth(100);
    m_vencimento = new DateField(this);
    m_vencimento->setObjectName(QStringLiteral("edVENCIMENTO"));
    m_vencimento->setMaximumWidth(120);
    m_valor = new QLineEdit(this);
    m_valor->setObjectName(QStringLiteral("edVALOR"));
    m_valor->setMaximumWidth(120);
    m_valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_cpf = field("edCPF", 15, this);
    m_cpf->setMaximumWidth(180);
    m_cidadeUf = field("edCIDADEUF", 50, this);
    m_endereco = field("edENDERECO", 150, this);
    form->addRow(QStringLiteral("Nota promossória nº"), m_numero);
    form->addRow(QStringLiteral("Vencimento"), m_vencimento);
    form->addRow(QStringLiteral("Valor R$"), m_valor);
    form->addRow(QStringLiteral("CPF/CNPJ"), m_cpf);
    form->addRow(QStringLiteral("Cidade - UF"), m_cidadeUf);
    form->addRow(QStringLiteral("Endereço"), m_endereco);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Stored mode gets no Gravar button, so setReadOnly's findChild finds none there.
    if (!stored) {
        auto *gravar = new QPushButton(QStringLiteral("Gravar"), this);
        gravar->setObjectName(QStringLiteral("btnGravar"));
        buttons->addWidget(gravar);
        connect(gravar, &QPushButton::clicked, this, &FrmPromissoria::save);
    }
    auto *imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("btnImprimir"));
    buttons->addWidget(imprimir);
    connect(imprimir, &QPushButton::clicked, this, &FrmPromissoria::print);
    layout->addLayout(buttons);
    setMinimumWidth(480);
    adjustSize();
}

PromissoryService::Typed FrmPromissoria::typed() const
{
    PromissoryService::Typed typed;
    typed.vencimento = m_vencimento->date();
    // The money text is parsed into a number by moneyOf.
    typed.valor = moneyOf(m_valor->text());
    typed.cpf = m_cpf->text();
    typed.cidadeUf = m_cidadeUf->text();
    typed.endereco = m_endereco->text();
    return typed;
}

void FrmPromissoria::setReadOnly()
{
    // DateField is handled as a QLineEdit here, so the date is locked along with the text fields.
    for (QLineEdit *edit : {static_cast<QLineEdit *>(m_vencimento), m_valor, m_cpf, m_cidadeUf, m_endereco})
        edit->setReadOnly(true);
    if (auto *gravar = findChild<QPushButton *>(QStringLiteral("btnGravar")))
        gravar->setEnabled(false);
}

void FrmPromissoria::save()
{
    // saved holds the guard's result: true once the note is stored and read back.
    const bool saved = common::guarded(m_session.dialogs(), [&] {
        PromissoryService service(m_session);
        const int number = service.save(m_code, typed());
        m_numero->setText(QString::number(number));
        m_stored = service.read(number);
    });
    // A saved note is not saved a second time under another number.
    if (saved)
        setReadOnly();
    // The question comes only after a successful save, and the preview uses the map read back from
    // storage.
    if (saved && m_session.dialogs().ask(kQuestion))
        common::guarded(m_session.dialogs(),
                        [&] { m_session.dialogs().preview(PromissoryService(m_session).job(m_stored)); });
}

void FrmPromissoria::print()
{
    if (!m_session.dialogs().ask(kQuestion))
        return;
    common::guarded(m_session.dialogs(), [&] {
        PromissoryService service(m_session);
        // Before a save, the number is parsed from the box; an empty or non-numeric box gives 0.
        const QVariantMap note = m_stored.isEmpty()
                                     ? service.compose(m_code, typed(), m_numero->text().toInt(), QDate::currentDate())
                                     : m_stored;
        m_session.dialogs().preview(service.job(note));
    });
}

} // namespace reception
