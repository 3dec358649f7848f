/*
 * Edits one quote in two stages: a header (name and plan) that QuoteService::create stores once
 * and numbers, then an exam part where exams are added one at a time, removed, totalled with a
 * discount and printed. m_number is the state every step shares: negative means a new, unstored
 * header, and every exam and totals call to the service passes it. The exam part stays hidden
 * until saveHeader stores a header or openExams opens a stored one, and the exam function keys act
 * only while it is visible. Inside that part, m_entering marks the span from newExam to addExam or
 * cancelExam, and endEntry puts the buttons back at rest.
 */
#include "office/ui/FrmOrcamento.h"

#include "office/ui/ScreenParts.h"

#include "common/Dialogs.h"
#include "common/Formats.h"
#include "common/ui/ChoiceBox.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/RowsModel.h"
#include "common/ui/UpperCase.h"
#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace office {
namespace {

const char *const kChosenExam = "C_EXAME"; // where the exam picker hands its choice back

// Negative numbers mean an unstored quote and show as an empty box: -1 gives an empty text, 42
// gives "42".
QString numberText(qint64 number) { return number < 0 ? QString() : QString::number(number); }

// Builds a named, read-only line edit for values the screen fills itself: the control number, exam
// description, deadline and balance.
QLineEdit *readOnly(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

} // namespace

// Order matters. build creates every widget the later steps touch, and loadPlans fills the plan
// box before showHeader selects the stored plan in it. m_number is set before showHeader and
// setHeaderEditable read it. A negative number opens an empty, editable header; a stored one opens
// locked, with Abrir enabled and the exams still hidden.
FrmOrcamento::FrmOrcamento(session::Session &session, qint64 number, QWidget *parent)
    : QDialog(parent), m_session(session), m_service(session)
{
    setObjectName(QStringLiteral("FrmOrcamento"));
    setWindowTitle(QStringLiteral("ORÇAMENTO"));
    build();
    bindKeys();
    loadPlans();
    m_number = number;
    showHeader();
    setHeaderEditable(m_number < 0);
    showExamPart(false);
    // Leaves the exam part at rest even while it is hidden: Novo shown, Gravar hidden and the code
    // box disabled.
    endEntry();
}

void FrmOrcamento::build()
{
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("ORÇAMENTO"), this);
    title->setProperty("papel", QStringLiteral("cabecalho"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    // Header: the person and the plan.
    auto *head = new QHBoxLayout;
    m_controle = readOnly(QStringLiteral("edControle"), this);
    m_controle->setMaximumWidth(90);
    m_nome = new QLineEdit(this);
    m_nome->setObjectName(QStringLiteral("edNome"));
    m_nome->setMaxLength(30);
    forceUpperCase(m_nome);
    m_conv = new QComboBox(this);
    m_conv->setObjectName(QStringLiteral("cbConvenio"));
    m_conv->setMinimumWidth(200);
    // Shows the code behind the chosen plan; the currentIndexChanged connection at the end of
    // build keeps it in step.
    m_convCode = new QLabel(this);
    m_convCode->setMinimumWidth(30);
    auto *lblControle = new QLabel(QStringLiteral("Controle"), this);
    auto *lblNome = new QLabel(QStringLiteral("Nome"), this);
    auto *lblConv = new QLabel(QStringLiteral("Convênio"), this);
    lblNome->setBuddy(m_nome);
    lblConv->setBuddy(m_conv);
    head->addWidget(lblControle);
    head->addWidget(m_controle);
    head->addWidget(lblNome);
    head->addWidget(m_nome, 2);
    head->addWidget(lblConv);
    head->addWidget(m_conv, 1);
    head->addWidget(m_convCode);
    layout->addLayout(head);
    auto *headButtons = new QHBoxLayout;
    m_gravarCadastro = namedButton(QStringLiteral("Gravar o cadastro de orçamento"), QStringLiteral("btnGravarCadastro"), this);
    m_cancelarCadastro = namedButton(QStringLiteral("Cancelar"), QStringLiteral("btnCancelarCadastro"), this);
    m_abrir = namedButton(QStringLiteral("Abrir Orçamento"), QStringLiteral("btnAbrir"), this);
    headButtons->addWidget(m_gravarCadastro);
    headButtons->addWidget(m_cancelarCadastro);
    headButtons->addWidget(m_abrir);
    headButtons->addStretch();
    layout->addLayout(headButtons);

    // Exams, hidden until the header is stored or opened.
    m_examPart = new QWidget(this);
    m_examPart->setObjectName(QStringLiteral("pnlExames"));
    auto *part = new QGridLayout(m_examPart);
    part->setContentsMargins(0, 0, 0, 0);
    auto *entry = new QHBoxLayout;
    m_codigo = new QLineEdit(m_examPart);
    m_codigo->setObjectName(QStringLiteral("edCodigo"));
    m_codigo->setPlaceholderText(QStringLiteral("DIGITE O CÓDIGO"));
    // Exam codes take at most 5 characters, and every change is looked up at once by lookUpCode.
    m_codigo->setMaxLength(5);
    m_codigo->setMaximumWidth(150);
    forceUpperCase(m_codigo);
    m_pick = namedButton(QStringLiteral("..."), QStringLiteral("btnPegaExame"), m_examPart);
    m_pick->setToolTip(QStringLiteral("Clique aqui para pesquisar o código do exame"));
    m_descricao = readOnly(QStringLiteral("edDescricao"), m_examPart);
    m_prazo = readOnly(QStringLiteral("edPrazo"), m_examPart);
    m_prazo->setMaximumWidth(60);
    entry->addWidget(m_codigo);
    entry->addWidget(m_pick);
    entry->addWidget(new QLabel(QStringLiteral("Descrição"), m_examPart));
    entry->addWidget(m_descricao, 1);
    entry->addWidget(new QLabel(QStringLiteral("Prazo p/ entrega"), m_examPart));
    entry->addWidget(m_prazo);
    part->addLayout(entry, 0, 0, 1, 2);

    m_grid = new QTableView(m_examPart);
    m_grid->setObjectName(QStringLiteral("gridExames"));
    // Grid columns are listed by the row field they read, and VALOR is shown as money. removeExam
    // reads CODIGO from the same rows although it is not a shown column.
    m_model = new RowsModel({{QStringLiteral("C_EXAME"), QStringLiteral("CÓD. EXAME")},
                             {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")},
                             {QStringLiteral("VALOR"), QStringLiteral("VALOR (R$)"), RowsModel::Column::Money}},
                            m_grid);
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Column 1, the description, takes the spare width.
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    part->addWidget(m_grid, 1, 0);

    auto *caixa = new QGroupBox(QStringLiteral("  CAIXA  "), m_examPart);
    caixa->setObjectName(QStringLiteral("grpCaixa"));
    auto *form = new QFormLayout(caixa);
    // Total and Desconto stay editable because calculate sends their text, as typed, to the
    // service and writes the returned figures back into them.
    m_total = new QLineEdit(caixa);
    m_total->setObjectName(QStringLiteral("edTotal"));
    m_desconto = new QLineEdit(caixa);
    m_desconto->setObjectName(QStringLiteral("edDesconto"));
    m_saldo = readOnly(QStringLiteral("edSaldo"), caixa);
    for (QLineEdit *e : {m_total, m_desconto, m_saldo})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("Total (R$)"), m_total);
    form->addRow(QStringLiteral("Desconto"), m_desconto);
    form->addRow(QStringLiteral("Saldo"), m_saldo);
    auto *kind = new QGroupBox(QStringLiteral("Desconto"), caixa);
    auto *kindLayout = new QHBoxLayout(kind);
    m_percentual = new QRadioButton(QStringLiteral("Percentual"), kind);
    m_percentual->setObjectName(QStringLiteral("rbPercentual"));
    m_valor = new QRadioButton(QStringLiteral("Valor (R$)"), kind);
    m_valor->setObjectName(QStringLiteral("rbValor"));
    // Valor is the default, so calculate sends DiscountKind::Value unless Percentual is checked.
    m_valor->setChecked(true);
    kindLayout->addWidget(m_percentual);
    kindLayout->addWidget(m_valor);
    form->addRow(kind);
    m_calcular = namedButton(QStringLiteral("Calcular"), QStringLiteral("btnCalcular"), caixa);
    form->addRow(m_calcular);
    part->addWidget(caixa, 1, 1);
    // The exams take the width; the totals need only their boxes.
    part->setColumnStretch(0, 3);
    part->setColumnStretch(1, 1);

    auto *examButtons = new QHBoxLayout;
    m_novo = namedButton(QStringLiteral("Novo"), QStringLiteral("btnNovo"), m_examPart);
    m_gravar = namedButton(QStringLiteral("Gravar"), QStringLiteral("btnGravar"), m_examPart);
    m_cancelar = namedButton(QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"), m_examPart);
    m_imprimir = namedButton(QStringLiteral("Imprimir"), QStringLiteral("btnImprimir"), m_examPart);
    m_excluir = namedButton(QStringLiteral("Excluir"), QStringLiteral("btnExcluir"), m_examPart);
    for (QPushButton *b : {m_novo, m_gravar, m_cancelar, m_imprimir, m_excluir})
        examButtons->addWidget(b);
    examButtons->addStretch();
    part->addLayout(examButtons, 2, 0, 1, 2);
    // The exam part gets all the spare height; the zero stretch after it adds none.
    layout->addWidget(m_examPart, 1);
    layout->addStretch(0);

    // The legend is text only; the shortcuts themselves are created in bindKeys.
    auto *legend = new QLabel(QStringLiteral("F2 - Novo Orçamento  |    F3 - Gravar Orçamento    |    F5 - Novo Exame   |    "
                                             "F6 - Gravar Exame   |    F7 - Cancelar    |    F8 - Excluir   |   "
                                             "F9 - Calcular  |   10 - Sair"),
                              this);
    legend->setObjectName(QStringLiteral("lblTeclas"));
    legend->setWordWrap(true);
    layout->addWidget(legend);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    auto *sair = namedButton(QStringLiteral("Sair"), QStringLiteral("btnSair"), this);
    bottom->addWidget(sair);
    layout->addLayout(bottom);

    // On every plan change, m_convCode shows the chosen item's value, which is the C_CONV code
    // that loadPlans stored.
    connect(m_conv, &QComboBox::currentIndexChanged, this, [this] { m_convCode->setText(common::chosenValue(m_conv)); });
    connect(m_gravarCadastro, &QPushButton::clicked, this, &FrmOrcamento::saveHeader);
    connect(m_cancelarCadastro, &QPushButton::clicked, this, &FrmOrcamento::cancelHeader);
    connect(m_abrir, &QPushButton::clicked, this, &FrmOrcamento::openExams);
    // lookUpCode runs on every change, typed or set by pickExam. leaveCode runs when the box loses
    // focus or Return is pressed, and it depends on the description that lookUpCode leaves behind.
    connect(m_codigo, &QLineEdit::textChanged, this, &FrmOrcamento::lookUpCode);
    connect(m_codigo, &QLineEdit::editingFinished, this, &FrmOrcamento::leaveCode);
    connect(m_pick, &QPushButton::clicked, this, &FrmOrcamento::pickExam);
    connect(m_novo, &QPushButton::clicked, this, &FrmOrcamento::newExam);
    connect(m_gravar, &QPushButton::clicked, this, &FrmOrcamento::addExam);
    connect(m_cancelar, &QPushButton::clicked, this, &FrmOrcamento::cancelExam);
    connect(m_excluir, &QPushButton::clicked, this, &FrmOrcamento::removeExam);
    connect(m_imprimir, &QPushButton::clicked, this, &FrmOrcamento::print);
    connect(m_calcular, &QPushButton::clicked, this, &FrmOrcamento::calculate);
    connect(sair, &QPushButton::clicked, this, &QDialog::close);
    resize(1000, 560);
}

void FrmOrcamento::bindKeys()
{
    // Each key gets a QShortcut owned by the dialog, so the key works anywhere in this window and
    // goes away with it.
    const auto bind = [this](Qt::Key key, auto action) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    bind(Qt::Key_F2, [this] { newHeader(); });
    // F3 stores a new header and, once that gives a number, calculates at once. On a quote that is
    // already stored, saveHeader does nothing, so F3 only recalculates, which then asks whether to
    // print.
    bind(Qt::Key_F3, [this] {
        saveHeader();
        if (m_number >= 0)
            calculate();
    });
    // The exam keys do nothing while the exam part is hidden, as on a new, unstored quote; F2 and
    // F10 always work.
    bind(Qt::Key_F5, [this] { if (m_examPart->isVisible()) newExam(); });
    bind(Qt::Key_F6, [this] { if (m_examPart->isVisible()) addExam(); });
    bind(Qt::Key_F7, [this] { if (m_examPart->isVisible()) cancelExam(); });
    bind(Qt::Key_F8, [this] { if (m_examPart->isVisible()) removeExam(); });
    bind(Qt::Key_F9, [this] { if (m_examPart->isVisible()) calculate(); });
    bind(Qt::Key_F10, [this] { close(); });
}

void FrmOrcamento::loadPlans()
{
    // Plans become (C_CONV, NOME) pairs, so the code is each item's value and the name its text.
    // If reading the plans fails, the box is left as it was.
    common::guarded(m_session.dialogs(), [&] {
        const data::Rows plans = m_service.plans();
        QList<std::pair<QString, QString>> choices;
        for (int i = 0; i < plans.size(); ++i)
            choices.append({plans.text(i, QStringLiteral("C_CONV")), plans.text(i, QStringLiteral("NOME"))});
        common::setChoices(m_conv, choices);
        // No plan is preselected; for a new header the user has to pick one.
        m_conv->setCurrentIndex(-1);
    });
}

void FrmOrcamento::showHeader()
{
    m_controle->setText(numberText(m_number));
    // A new quote shows an empty header with no plan chosen.
    if (m_number < 0) {
        m_nome->clear();
        m_conv->setCurrentIndex(-1);
        m_convCode->clear();
        return;
    }
    common::guarded(m_session.dialogs(), [&] {
        const data::Rows head = m_service.header(m_number);
        // With no stored header for the number, name and plan keep what they showed before.
        if (head.isEmpty())
            return;
        m_nome->setText(head.text(0, QStringLiteral("NOME")));
        // Selects the plan whose code is the stored CONV, which needs the plans loaded by
        // loadPlans.
        common::showChoice(m_conv, head.text(0, QStringLiteral("CONV")));
    });
}

void FrmOrcamento::setHeaderEditable(bool editable)
{
    // A stored quote keeps its person and plan: its exams were priced for that plan.
    m_nome->setEnabled(editable);
    m_conv->setEnabled(editable);
    m_gravarCadastro->setEnabled(editable);
    m_cancelarCadastro->setEnabled(editable);
    // Abrir is enabled only for a stored quote whose exams are not already shown.
    m_abrir->setEnabled(m_number >= 0 && !m_examPart->isVisible());
    if (editable)
        m_nome->setFocus();
}

void FrmOrcamento::showExamPart(bool shown)
{
    m_examPart->setVisible(shown);
    // Uses the shown argument rather than isVisible, since a child of a dialog not yet on screen
    // reports itself invisible even after setVisible(true).
    m_abrir->setEnabled(m_number >= 0 && !shown);
    // Exams and totals are read only when the part is shown.
    if (shown)
        loadExams();
}

void FrmOrcamento::loadExams()
{
    common::guarded(m_session.dialogs(), [&] {
        // The grid comes from the exam rows, and the three totals from the header's PRECO,
        // DESCONTO and SALDO, formatted as money. With no header row the grid is still refreshed,
        // but the totals keep their old text.
        m_model->setRows(m_service.exams(m_number));
        const data::Rows head = m_service.header(m_number);
        if (head.isEmpty())
            return;
        m_total->setText(common::formatMoney(head.value(0, QStringLiteral("PRECO")).toDouble()));
        m_desconto->setText(common::formatMoney(head.value(0, QStringLiteral("DESCONTO")).toDouble()));
        m_saldo->setText(common::formatMoney(head.value(0, QStringLiteral("SALDO")).toDouble()));
    });
}

void FrmOrcamento::newHeader()
{
    // Forgetting the number first makes showHeader clear the header and makes showExamPart disable
    // Abrir.
    m_number = -1;
    // Plans are read again, so plans stored since the screen opened appear too.
    loadPlans();
    showHeader();
    showExamPart(false);
    endEntry();
    setHeaderEditable(true);
}

void FrmOrcamento::saveHeader()
{
    if (m_number >= 0)
        return; // a stored quote's person and plan are not changed here
    // create stores the name and the chosen plan code and returns the new number. If it fails,
    // guarded stops here: m_number stays negative and the header stays editable.
    common::guarded(m_session.dialogs(), [&] {
        m_number = m_service.create(m_nome->text(), common::chosenValue(m_conv));
        m_controle->setText(numberText(m_number));
        setHeaderEditable(false);
        // Only now does the exam part appear, loading the new quote's exams and totals.
        showExamPart(true);
        endEntry();
    });
}

void FrmOrcamento::cancelHeader()
{
    // Restores what is stored, then locks the header. On a new quote this leaves an empty, locked
    // header that only F2 unlocks again.
    showHeader();
    setHeaderEditable(false);
}

void FrmOrcamento::openExams()
{
    // The button is already disabled in these cases, but the method is public and checks again.
    if (m_number < 0 || m_examPart->isVisible())
        return;
    showExamPart(true);
    endEntry();
}

void FrmOrcamento::newExam()
{
    // Reloads first, so the grid and totals match what is stored before a new exam is typed.
    loadExams();
    m_entering = true;
    // Novo and Gravar take turns in one place; only one of them is shown at a time.
    m_novo->hide();
    m_gravar->show();
    m_codigo->setEnabled(true);
    m_pick->setEnabled(true);
    m_codigo->clear();
    m_codigo->setFocus();
    // Imprimir and Excluir are off while an exam is being typed; endEntry and calculate turn them
    // back on.
    m_imprimir->setEnabled(false);
    m_excluir->setEnabled(false);
}

void FrmOrcamento::lookUpCode(const QString &text)
{
    // Description and deadline are cleared first, so a code that finds no exam leaves them empty;
    // leaveCode takes an empty description to mean an unknown code.
    m_descricao->clear();
    m_prazo->clear();
    // A blank or all-space code is not looked up.
    if (text.trimmed().isEmpty())
        return;
    common::guarded(m_session.dialogs(), [&] {
        const data::Rows exam = m_service.findExam(text);
        if (exam.isEmpty())
            return;
        m_descricao->setText(exam.text(0, QStringLiteral("NOME")));
        m_prazo->setText(exam.text(0, QStringLiteral("PRAZO")));
    });
}

void FrmOrcamento::leaveCode()
{
    // Warns only during entry, and only for a non-blank code that found no description.
    if (!m_entering || m_codigo->text().trimmed().isEmpty() || !m_descricao->text().isEmpty())
        return;
    m_session.dialogs().warn(QuoteService::unknownExam());
    // Clearing the code makes lookUpCode clear the fields again. Focus then moves to Gravar, where
    // addExam ignores the empty code.
    m_codigo->clear();
    m_gravar->setFocus();
}

void FrmOrcamento::pickExam()
{
    // Reset to a null value so that a code left from an earlier pick is not taken when the picker
    // closes without a choice; the picker screen writes its choice into this property.
    setProperty(kChosenExam, QVariant());
    // Nothing happens if the screen named FrmPegaExame1 cannot be opened.
    if (!session::openScreen(m_session, QStringLiteral("FrmPegaExame1"), this))
        return;
    const QString chosen = property(kChosenExam).toString();
    // Setting the text runs lookUpCode, which fills in the description and the deadline.
    if (!chosen.isEmpty())
        m_codigo->setText(chosen);
    m_codigo->setFocus();
}

void FrmOrcamento::addExam()
{
    const QString code = m_codigo->text().trimmed();
    // Acts only during entry and only on a non-blank, trimmed code; whether the code is a known
    // exam is left to the service.
    if (!m_entering || code.isEmpty())
        return;
    m_novo->show();
    m_gravar->hide();
    // A failing add is handled by guarded, but entry still ends and the grid is still reloaded.
    common::guarded(m_session.dialogs(), [&] { m_service.addExam(m_number, code); });
    // Imprimir and Excluir stay as newExam left them; calculate turns them back on.
    m_entering = false;
    m_codigo->clear();
    m_codigo->setEnabled(false);
    m_pick->setEnabled(false);
    loadExams();
    // Selects the last row of the reloaded grid; with no rows, nothing is selected.
    if (m_model->rowCount() > 0)
        m_grid->selectRow(m_model->rowCount() - 1);
}

void FrmOrcamento::cancelExam()
{
    // Outside entry there is nothing to cancel, so F7 does nothing at rest.
    if (!m_entering)
        return;
    endEntry();
}

// Back to the exam part at rest: no exam being typed, "Novo" offered.
void FrmOrcamento::endEntry()
{
    // Clearing the code also clears the description and deadline, through lookUpCode.
    m_entering = false;
    m_codigo->clear();
    m_codigo->setEnabled(false);
    m_pick->setEnabled(false);
    m_novo->show();
    m_gravar->hide();
    m_imprimir->setEnabled(true);
    m_excluir->setEnabled(true);
}

void FrmOrcamento::removeExam()
{
    const QModelIndex current = m_grid->currentIndex();
    // Needs a current row, and no exam may be in the middle of being typed.
    if (!current.isValid() || m_entering)
        return;
    // The service is given the row's CODIGO, not its exam code C_EXAME, as the line to remove.
    const qint64 line = m_model->rows().value(current.row(), QStringLiteral("CODIGO")).toLongLong();
    // Asks first; answering no leaves everything as it is.
    if (!m_session.dialogs().ask(QuoteService::removeExamQuestion()))
        return;
    common::guarded(m_session.dialogs(), [&] { m_service.removeExam(m_number, line); });
    // Reloaded even if the removal failed, so the grid shows what is stored.
    loadExams();
}

void FrmOrcamento::calculate()
{
    // The typed total and discount go to the service as text, with the discount kind taken from
    // the radio buttons. The returned preco, desconto and saldo replace all three boxes.
    const bool done = common::guarded(m_session.dialogs(), [&] {
        const QuoteTotals totals = m_service.calculate(m_number, m_total->text(), m_desconto->text(),
                                                       m_percentual->isChecked() ? DiscountKind::Percent
                                                                                 : DiscountKind::Value);
        m_total->setText(common::formatMoney(totals.preco));
        // The amount, not the percentage: a second "Calcular" in "Percentual" reads it anew.
        m_desconto->setText(common::formatMoney(totals.desconto));
        m_saldo->setText(common::formatMoney(totals.saldo));
    });
    // After a failed calculation nothing is printed, and Imprimir and Excluir stay as they were.
    if (!done)
        return;
    // A successful calculation always offers to print, and print asks before doing anything.
    print();
    m_imprimir->setEnabled(true);
    m_excluir->setEnabled(true);
}

void FrmOrcamento::print()
{
    // Answering no prints nothing.
    if (!m_session.dialogs().ask(QuoteService::printQuestion()))
        return;
    // printJob builds the report for m_number, and the session's dialogs show it as a preview.
    common::guarded(m_session.dialogs(), [&] { m_session.dialogs().preview(m_service.printJob(m_number)); });
}

} // namespace office
