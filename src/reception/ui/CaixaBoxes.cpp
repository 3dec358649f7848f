/*
 * Three payment dialogs for a requisition, plus helpers that read and show money. Each dialog
 * reads its data at construction and writes only through CaixaService or OrderingService inside
 * common::guarded, which reports a failure through the session's dialogs. The observation and
 * settlement boxes close with accept only when that write succeeded. A billing CaixaObsBox keeps
 * state between calls: setClosing must hand it the Boxes and the PAGO answer before save bills
 * with them, and owing() reports the result afterwards.
 */
#include "reception/ui/CaixaBoxes.h"

#include "reception/CaixaService.h"
#include "reception/OrderingService.h"
#include "reception/ProtocolPrinter.h"
#include "reception/RequisitionStore.h"

#include "common/Formats.h"
#include "common/UserError.h"
#include "common/ui/DateField.h"
#include "common/ui/ErrorGuard.h"
#include "data/Db.h"
#include "session/Session.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace reception {

namespace {

// Codes of the forms of payment, shown only under the billing box. They are the same seven codes
// its choice list offers.
const QString kLegenda = QStringLiteral("CH - Cheque, DI - Dinheiro, PR - Pré-datado, NP - Nota Promissoria, "
                                        "CA - Cartão de Crédito, CV - Convênio , PD - Pendente ");

// Centred title label tagged with the dynamic property "papel".
QLabel *header(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setProperty("papel", QStringLiteral("cabecalho"));
    return label;
}

// "Forma de pagamento" and "Data do pré-data" in a form, the choice starting empty.
PaymentForm addPaymentForm(QFormLayout *form, const QStringList &formas, QWidget *parent)
{
    PaymentForm f;
    f.forma = new QComboBox(parent);
    f.forma->setObjectName(QStringLiteral("cbFORMA"));
    f.forma->addItem(QString());
    f.forma->addItems(formas);
    f.forma->setMaximumWidth(90);
    f.dataPre = new DateField(parent);
    f.dataPre->setObjectName(QStringLiteral("edDATA_PRE"));
    f.dataPre->setMaximumWidth(120);
    form->addRow(QStringLiteral("Forma de pagamento"), f.forma);
    form->addRow(QStringLiteral("Data do pré-data"), f.dataPre);
    return f;
}

// The button is pushed to the right by a stretch and returned so each box connects its own save.
QPushButton *addGravar(QVBoxLayout *layout, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *gravar = new QPushButton(QStringLiteral("Gravar"), parent);
    gravar->setObjectName(QStringLiteral("btnGravar"));
    row->addWidget(gravar);
    layout->addLayout(row);
    return gravar;
}

void readOnlyMoney(QLineEdit *edit)
{
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setMaximumWidth(120);
}

} // namespace

// Delegates to ProtocolPrinter::amount, so the boxes show money in the same text the protocol
// prints.
QString money8(double value)
{
    return ProtocolPrinter::amount(value);
}

double moneyOf(const QString &text)
{
    // A blank box reads as 0 rather than an error: "  " gives 0.
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return 0;
    bool ok = false;
    QString why;
    // parseMoney reports failure through ok and why. The message becomes a Refusal, which a
    // guarded caller shows to the user.
    const double value = common::parseMoney(typed, &ok, &why);
    if (!ok)
        throw common::Refusal(why);
    return value;
}

CaixaObsBox::CaixaObsBox(session::Session &session, const QString &codigoInt, Kind kind, QWidget *parent)
    : QDialog(parent), m_session(session), m_code(codigoInt), m_kind(kind)
{
    // Kind decides the object name, the title, and whether the PAGO label, the payment form and
    // the legend exist. In an Observations box, m_pago and m_form's pointers stay null.
    const bool billing = kind == Kind::Billing;
    setObjectName(billing ? QStringLiteral("FrmCaixaFaturamento") : QStringLiteral("FrmCaixaObservacoes"));
    setWindowTitle(billing ? QStringLiteral("Faturamento e Observações") : QStringLiteral("Observações"));
    // Read once: OBS and PAGO show what is stored when the box opens.
    const Record r = RequisitionStore(session.db()).read(codigoInt);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header(windowTitle(), this));
    auto *form = new QFormLayout;
    if (billing) {
        m_pago = new QLabel(r.value(QStringLiteral("PAGO")).toString(), this);
        m_pago->setObjectName(QStringLiteral("lblPAGO"));
        form->addRow(QStringLiteral("Foi pago o valor total?"), m_pago);
        // The billing list has seven codes; the settlement box offers five, without NP and PD.
        m_form = addPaymentForm(form, {u"NP"_qs, u"DI"_qs, u"CH"_qs, u"CA"_qs, u"PR"_qs, u"CV"_qs, u"PD"_qs}, this);
    }
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Observações (exames pendentes de material, etc.)"), this));
    m_obs = new QPlainTextEdit(this);
    m_obs->setObjectName(QStringLiteral("edOBS"));
    m_obs->setPlainText(r.value(QStringLiteral("OBS")).toString());
    m_obs->setMaximumHeight(80);
    // Tab moves on to the grid and "Gravar", so the box is filled by keyboard alone.
    m_obs->setTabChangesFocus(true);
    layout->addWidget(m_obs);
    if (billing) {
        auto *legend = new QLabel(kLegenda, this);
        legend->setWordWrap(true);
        layout->addWidget(legend);
    }
    auto *hint = new QLabel(QStringLiteral("Dê um duplo clique no exame pendente de material"), this);
    hint->setProperty("papel", QStringLiteral("alerta"));
    layout->addWidget(hint);
    m_exams = new QTableWidget(0, 2, this);
    m_exams->setObjectName(QStringLiteral("gridExames"));
    m_exams->setHorizontalHeaderLabels({QStringLiteral("Exame"), QStringLiteral("Pendente")});
    m_exams->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_exams->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without this, Tab would walk the grid's cells and never reach "Gravar".
    m_exams->setTabKeyNavigation(false);
    m_exams->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_exams->verticalHeader()->hide();
    layout->addWidget(m_exams, 1);
    loadExams();
    // A double click on either column toggles that row's exam.
    connect(m_exams, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { togglePending(row); });
    connect(addGravar(layout, this), &QPushButton::clicked, this, &CaixaObsBox::save);
    resize(560, 440);
}

void CaixaObsBox::loadExams()
{
    const data::Rows exams = CaixaService(m_session).exams(m_code);
    m_exams->setRowCount(exams.size());
    for (int row = 0; row < exams.size(); ++row) {
        auto *name = new QTableWidgetItem(exams.text(row, QStringLiteral("DESCRICAO")));
        // The exam code rides in the name cell's UserRole, where togglePending reads it back.
        name->setData(Qt::UserRole, exams.text(row, QStringLiteral("C_EXAME")));
        m_exams->setItem(row, 0, name);
        auto *pending = new QTableWidgetItem;
        // Enabled but not user-checkable: a mark changes only through the database and the reload
        // that follows.
        pending->setFlags(Qt::ItemIsEnabled);
        // DEP holding "P" is what shows an exam as pending.
        pending->setCheckState(exams.text(row, QStringLiteral("DEP")) == QLatin1String("P") ? Qt::Checked : Qt::Unchecked);
        m_exams->setItem(row, 1, pending);
    }
}

void CaixaObsBox::togglePending(int row)
{
    const QString exam = m_exams->item(row, 0)->data(Qt::UserRole).toString();
    // The ordering screen that opened the payment decides whether a mark also launches
    // the requisition again; a requisition being included only has marks cleared.
    bool clearingOnly = false;
    // Walks up to the first ancestor whose object name starts with "FrmPedidos". From
    // FrmPedidosIncluir this gives true; from any other such screen, or with no such ancestor, it
    // stays false.
    for (const QObject *o = parent(); o; o = o->parent())
        if (o->objectName().startsWith(QLatin1String("FrmPedidos"))) {
            clearingOnly = o->objectName() == QLatin1String("FrmPedidosIncluir");
            break;
        }
    common::guarded(m_session.dialogs(), [&] {
        // The mark writes the observations: what was typed is kept first.
        CaixaService(m_session).saveObservations(m_code, m_obs->toPlainText());
        OrderingService(m_session).toggleMaterialMark(m_code, exam, clearingOnly);
        // Re-read after the toggle so the box shows what the mark wrote into OBS, and the grid
        // reloads the new marks.
        m_obs->setPlainText(RequisitionStore(m_session.db()).read(m_code).value(QStringLiteral("OBS")).toString());
        loadExams();
    });
}

QString CaixaObsBox::forma() const
{
    // An Observations box has no choice, so it gives an empty string.
    return m_form.forma ? m_form.forma->currentText() : QString();
}

void CaixaObsBox::setClosing(const CaixaService::Boxes &boxes, const QString &pago)
{
    // Kept for save; only the billing path uses the boxes.
    m_boxes = boxes;
    if (m_pago)
        m_pago->setText(pago);
}

void CaixaObsBox::save()
{
    // Billing records in m_owing whether a balance remained; the other kind only stores the text.
    // On failure the box stays open with what was typed.
    const bool saved = common::guarded(m_session.dialogs(), [&] {
        CaixaService service(m_session);
        if (m_kind == Kind::Billing)
            m_owing = service.bill(m_code, m_boxes, forma(), m_form.dataPre->date(), m_obs->toPlainText());
        else
            service.saveObservations(m_code, m_obs->toPlainText());
    });
    if (saved)
        accept();
}

CaixaAcertoBox::CaixaAcertoBox(session::Session &session, const QString &codigoInt, double owed, QWidget *parent)
    : QDialog(parent), m_session(session), m_code(codigoInt)
{
    setObjectName(QStringLiteral("FrmCaixaAcerto"));
    setWindowTitle(QStringLiteral("Acerto"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header(QStringLiteral("A c e r t o"), this));
    auto *form = new QFormLayout;
    // Shown only: save passes settle the code, form and date, never this amount.
    auto *saldo = new QLabel(QStringLiteral("R$ ") + money8(owed), this);
    saldo->setObjectName(QStringLiteral("lblSaldo"));
    form->addRow(QStringLiteral("Saldo devedor"), saldo);
    m_form = addPaymentForm(form, {u"DI"_qs, u"CH"_qs, u"CA"_qs, u"PR"_qs, u"CV"_qs}, this);
    layout->addLayout(form);
    connect(addGravar(layout, this), &QPushButton::clicked, this, &CaixaAcertoBox::save);
    setMinimumWidth(360);
    adjustSize();
}

void CaixaAcertoBox::save()
{
    const bool saved = common::guarded(m_session.dialogs(), [&] {
        CaixaService(m_session).settle(m_code, m_form.forma->currentText(), m_form.dataPre->date());
    });
    if (!saved)
        return;
    // The confirmation appears only after settle succeeded.
    m_session.dialogs().inform(QStringLiteral("Débito do cliente finalizado!"));
    accept();
}

CaixaDescontoBox::CaixaDescontoBox(session::Session &session, const QString &codigoInt, double subtotal, QWidget *parent)
    : QDialog(parent), m_session(session), m_code(codigoInt), m_subtotal(subtotal)
{
    setObjectName(QStringLiteral("FrmCaixaDesconto"));
    setWindowTitle(QStringLiteral("Desconto"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header(QStringLiteral("Desconto"), this));
    auto *form = new QFormLayout;
    auto *shownSubtotal = new QLineEdit(common::formatMoney(subtotal), this);
    readOnlyMoney(shownSubtotal);
    shownSubtotal->setObjectName(QStringLiteral("edSubtotal"));
    m_percent = new QLineEdit(this);
    m_percent->setObjectName(QStringLiteral("edPercentual"));
    m_percent->setMaximumWidth(120);
    m_valorShown = new QLineEdit(this);
    m_valorShown->setObjectName(QStringLiteral("edValorDesconto"));
    readOnlyMoney(m_valorShown);
    m_finalShown = new QLineEdit(this);
    m_finalShown->setObjectName(QStringLiteral("edValorFinal"));
    readOnlyMoney(m_finalShown);
    form->addRow(QStringLiteral("Subtotal (R$)"), shownSubtotal);
    form->addRow(QStringLiteral("Desconto (%)"), m_percent);
    form->addRow(QStringLiteral("Valor do Desconto"), m_valorShown);
    form->addRow(QStringLiteral("Valor Final com desconto"), m_finalShown);
    layout->addLayout(form);
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *calcular = new QPushButton(QStringLiteral("Calcular"), this);
    calcular->setObjectName(QStringLiteral("btnCalcular"));
    auto *aceitar = new QPushButton(QStringLiteral("Aceitar"), this);
    aceitar->setObjectName(QStringLiteral("btnAceitar"));
    row->addWidget(calcular);
    row->addWidget(aceitar);
    layout->addLayout(row);
    connect(calcular, &QPushButton::clicked, this, &CaixaDescontoBox::calculate);
    connect(aceitar, &QPushButton::clicked, this, &CaixaDescontoBox::acceptDiscount);
    setMinimumWidth(360);
    adjustSize();
}

void CaixaDescontoBox::calculate()
{
    common::guarded(m_session.dialogs(), [&] {
        // The percentage is read with moneyOf, so a blank box means 0%. A bad entry raises a
        // Refusal inside guarded, and the fields keep their previous results.
        const CaixaService::Discount d = CaixaService::calculate(m_subtotal, moneyOf(m_percent->text()));
        m_valor = d.valor;
        m_final = d.final;
        m_valorShown->setText(money8(d.valor));
        m_finalShown->setText(money8(d.final));
    });
}

void CaixaDescontoBox::acceptDiscount()
{
    // Needs both a typed percentage and a calculated value on screen, otherwise it warns. The
    // write uses the values stored at the last "Calcular", not a percentage typed since.
    if (m_percent->text().trimmed().isEmpty() || m_valorShown->text().trimmed().isEmpty())
        m_session.dialogs().warn(CaixaService::calculateFirst());
    else
        common::guarded(m_session.dialogs(), [&] { CaixaService(m_session).acceptDiscount(m_code, {m_valor, m_final}); });
    // The box closes on each path; discount() then gives m_valor, which is 0 if "Calcular" never
    // succeeded.
    accept();
}

} // namespace reception
