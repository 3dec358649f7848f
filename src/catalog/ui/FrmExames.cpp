/*
 * Edits one exam in a dialog driven by common::RecordForm. The constructor adds validators, builds
 * fifteen price-table pairs and gives the record form a Screen of callbacks that count, show,
 * check, save, reload and delete. m_row holds at most the one exam found by m_code and is empty
 * while the exam is new, so row 0 is the only row ever shown. m_loading keeps programmatic filling
 * from counting as an edit. Saving reads the widgets into a map, then either creates the exam
 * through ExamService or updates it through ExamStore, and reloads m_row by code.
 */
#include "catalog/ui/FrmExames.h"

#include "ui_FrmExames.h"

#include "catalog/ExamService.h"
#include "catalog/ExamStore.h"
#include "catalog/ui/FrmLaudosLongos.h"
#include "catalog/ui/Frmlaudos.h"
#include "common/Dialogs.h"
#include "common/Formats.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/RecordForm.h"
#include "common/ui/UpperCase.h"
#include "session/Session.h"

#include <QRegularExpressionValidator>

#include <cmath>

namespace catalog {

namespace {

// The pairs are widgets cbTab1..cbTab15 and edCh1..edCh15, stored in the columns TAB1..TAB15 and
// CH1..CH15.
constexpr int kPairs = 15;

// A number box of the form: its column, its caption for messages, and whether it is whole.
struct NumberField
{
    QLineEdit *edit;
    QString column;
    QString caption;
};

// A null value leaves the box empty. A whole number shows without decimals (3.0 gives "3"). Any
// other number shows with two decimals in common::brLocale()'s format.
QString numberText(const QVariant &value)
{
    if (value.isNull())
        return {};
    const double v = value.toDouble();
    return v == std::floor(v) ? QString::number(qint64(v)) : common::brLocale().toString(v, 'f', 2);
}

} // namespace

FrmExames::FrmExames(session::Session &session, const QString &code, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmExames>()), m_session(session), m_code(code)
{
    ui->setupUi(this);
    for (QLineEdit *edit : {ui->edCodigo, ui->edDescricao, ui->edInterfc, ui->edCurva})
        forceUpperCase(edit);
    // digits(n) accepts between zero and n digits; for example, digits(4) accepts "" through
    // "9999". Each validator is parented to the dialog.
    const auto digits = [this](int n) {
        return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(n)), this);
    };
    ui->edAmostra->setValidator(digits(4));
    ui->edPrazo->setValidator(digits(4));
    // Only an empty box, "0" or "1" can be typed.
    ui->edImpressao->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[01]?")), this));
    // The empty first item stands for no choice; readRecord stores it as null and
    // remindAndCheckCode reminds about it.
    ui->cbSexo->addItems({QString(), QStringLiteral("A"), QStringLiteral("F"), QStringLiteral("M")});
    buildPricePairs();

    common::RecordState::Screen screen;
    // The count is 0 for a new exam and 1 for a stored one.
    screen.count = [this] { return int(m_row.size()); };
    screen.keyAt = [this](int row) { return m_row.value(row, QStringLiteral("ID")); };
    // Only row 0 exists, so any other id, or an empty m_row, gives -1.
    screen.rowOf = [this](const QVariant &id) {
        return !m_row.isEmpty() && m_row.value(0, QStringLiteral("ID")) == id ? 0 : -1;
    };
    screen.show = [this](int row) { showRow(row); };
    screen.isComplete = [this] { return remindAndCheckCode(); };
    screen.save = [this] { return save(); };
    screen.reload = [this] { reload(); };
    // Clearing m_code makes reload() empty m_row, and the btnExcluirExames handler below closes
    // the dialog when it finds the code empty.
    screen.remove = [this] {
        ExamStore(m_session.db()).removeExamOnly(m_code);
        m_code.clear();
        reload();
    };
    screen.deleteQuestion = [this] {
        return QStringLiteral("Deseja excluir o exame ") + m_row.text(0, QStringLiteral("NOME")) + QStringLiteral(" ?");
    };
    screen.incompleteMessage = QStringLiteral("Não posso gravar um exame incompleto!");
    m_form = new common::RecordForm(session.dialogs(), std::move(screen),
                                    {.novo = ui->btnNovo,
                                     .gravar = ui->btnGravar,
                                     .cancelar = ui->btnCancelar,
                                     .excluir = ui->btnExcluirExames},
                                    this);
    // Every line edit is watched by the record form, including the fifteen price values appended
    // from m_values.
    QList<QLineEdit *> edits{ui->edCodigo, ui->edDescricao, ui->edImpressao, ui->edInterfc, ui->edCurva,
                             ui->edAmostra, ui->edPrazo,    ui->edCod,       ui->edCod1,    ui->edCod2,
                             ui->edCod3,    ui->edCod4,     ui->edVolume};
    edits << m_values;
    m_form->watch(edits);
    QList<QComboBox *> boxes{ui->cbTubo, ui->cbSecao, ui->cbSexo, ui->cbMaterial};
    boxes << m_tabs;
    // Combos and the fasting text are not line edits, so their changes go through edited(), which
    // ignores them while m_loading is set.
    for (QComboBox *box : boxes)
        connect(box, &QComboBox::currentIndexChanged, this, &FrmExames::edited);
    connect(ui->edJejum, &QPlainTextEdit::textChanged, this, &FrmExames::edited);
    connect(ui->edCodigo, &QLineEdit::editingFinished, this, &FrmExames::checkCode);

    // The form closes once the exam is gone or its changes are dropped.
    connect(ui->btnExcluirExames, &QPushButton::clicked, this, [this] {
        if (m_code.isEmpty())
            accept();
    });
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnConfigurarLaudo, &QPushButton::clicked, this, [this] {
        // The report layout is opened under the name "Frmlaudos" with the code currently typed.
        // The support-laboratory screen uses "Frmlaudos3" instead.
        Frmlaudos laudos(m_session, QStringLiteral("Frmlaudos"), ui->edCodigo->text().trimmed(), this);
        laudos.exec();
    });
    connect(ui->btnGabarito, &QPushButton::clicked, this, [this] {
        // The long-report template takes m_code, the stored code, not the text in the box.
        FrmLaudosLongos longos(m_session, m_code, this);
        longos.exec();
    });

    // The lists are filled under m_loading so that repopulating the combos does not count as an
    // edit. m_row is reloaded before start() so the state sees the stored exam. An empty code
    // switches straight to inserting, and that result becomes run()'s result.
    m_form->run([this] {
        m_loading = true;
        fillLists();
        m_loading = false;
        reload();
        m_form->state().start();
        return m_code.isEmpty() ? m_form->state().insert() : true;
    });
}

FrmExames::~FrmExames() = default;

void FrmExames::reject()
{
    // Leaving is checked inside run(), and the dialog closes only when leave() returns true.
    if (m_form->run([this] { return m_form->state().leave(); }))
        QDialog::reject();
}

void FrmExames::buildPricePairs()
{
    auto *grid = qobject_cast<QGridLayout *>(ui->pnlPrecos->layout());
    // Three columns of five pairs; the keyboard goes down each column.
    for (int n = 1; n <= kPairs; ++n) {
        const int row = (n - 1) % 5;
        const int column = (n - 1) / 5 * 4;
        auto *tableLabel = new QLabel(QStringLiteral("Tabela %1").arg(n), ui->pnlPrecos);
        auto *tab = new QComboBox(ui->pnlPrecos);
        tab->setObjectName(QStringLiteral("cbTab%1").arg(n));
        tab->setMinimumWidth(110);
        auto *valueLabel = new QLabel(QStringLiteral("Valor US"), ui->pnlPrecos);
        auto *value = new QLineEdit(ui->pnlPrecos);
        value->setObjectName(QStringLiteral("edCh%1").arg(n));
        // Accepts up to nine whole digits and an optional comma with up to four decimals, for
        // example "1234,5678".
        value->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}(,\\d{0,4})?")), value));
        value->setMaximumWidth(110);
        grid->addWidget(tableLabel, row, column);
        grid->addWidget(tab, row, column + 1);
        grid->addWidget(valueLabel, row, column + 2);
        grid->addWidget(value, row, column + 3);
        m_tabs << tab;
        m_values << value;
    }
    // Tab moves from the fasting box through each table and then its value, in pair order, and
    // ends on "Novo".
    QWidget *previous = ui->edJejum;
    for (int i = 0; i < kPairs; ++i) {
        QWidget::setTabOrder(previous, m_tabs[i]);
        QWidget::setTabOrder(m_tabs[i], m_values[i]);
        previous = m_values[i];
    }
    QWidget::setTabOrder(previous, ui->btnNovo);
}

void FrmExames::fillLists()
{
    ExamStore store(m_session.db());
    // Each list starts with an empty item and then takes the text of each row's first column.
    const auto fill = [](QComboBox *box, const data::Rows &rows) {
        box->clear();
        box->addItem(QString());
        for (int i = 0; i < rows.size(); ++i)
            box->addItem(rows.text(i, rows.columns().first()));
    };
    fill(ui->cbSecao, store.sections());
    fill(ui->cbTubo, store.tubes());
    fill(ui->cbMaterial, store.materials());
    // The price tables are read once and copied into all fifteen combos.
    const data::Rows tables = store.priceTables();
    for (QComboBox *tab : m_tabs)
        fill(tab, tables);
}

void FrmExames::reload()
{
    // An empty code yields no row, which is the new-exam case.
    m_row = m_code.isEmpty() ? data::Rows() : ExamStore(m_session.db()).find(m_code);
}

// A value stored before its list entry was removed still shows, so saving keeps it.
void FrmExames::setChoice(QComboBox *box, const QString &value)
{
    // The match is exact. A value missing from the list is appended, so a stored value still shows
    // and is saved back. An empty value matches the blank first item.
    int index = box->findText(value, Qt::MatchExactly);
    if (index < 0) {
        box->addItem(value);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

void FrmExames::showRow(int row)
{
    // Both flags are set: m_loading covers the combos and the fasting box, and setLoading covers
    // the line edits the record form watches.
    m_loading = true;
    m_form->setLoading(true);
    // A row below 0 means a new exam, and every widget is cleared.
    const auto text = [&](const QString &column) { return row < 0 ? QString() : m_row.text(row, column); };
    const auto number = [&](const QString &column) {
        return row < 0 ? QString() : numberText(m_row.value(row, column));
    };
    ui->edCodigo->setText(text(QStringLiteral("C_EXAME")));
    // The code can be typed only while the exam is new.
    ui->edCodigo->setReadOnly(row >= 0);
    ui->edDescricao->setText(text(QStringLiteral("NOME")));
    ui->edImpressao->setText(number(QStringLiteral("IMPRESSAO")));
    ui->edInterfc->setText(text(QStringLiteral("INTERFC")));
    ui->edCurva->setText(text(QStringLiteral("CURVA")));
    ui->edAmostra->setText(number(QStringLiteral("AMOSTRA")));
    ui->edPrazo->setText(number(QStringLiteral("PRAZO")));
    ui->edCod->setText(text(QStringLiteral("COD")));
    ui->edCod1->setText(text(QStringLiteral("COD1")));
    ui->edCod2->setText(text(QStringLiteral("COD2")));
    ui->edCod3->setText(text(QStringLiteral("COD3")));
    ui->edCod4->setText(text(QStringLiteral("COD4")));
    ui->edVolume->setText(text(QStringLiteral("VOLUME")));
    ui->edJejum->setPlainText(text(QStringLiteral("JEJUM")));
    setChoice(ui->cbTubo, text(QStringLiteral("TUBO")));
    setChoice(ui->cbSecao, text(QStringLiteral("C_SECAO")));
    setChoice(ui->cbSexo, text(QStringLiteral("SEXO")));
    setChoice(ui->cbMaterial, text(QStringLiteral("MATERIAL")));
    for (int n = 1; n <= kPairs; ++n) {
        setChoice(m_tabs[n - 1], text(QStringLiteral("TAB%1").arg(n)));
        const QVariant ch = row < 0 ? QVariant() : m_row.value(row, QStringLiteral("CH%1").arg(n));
        // Prices always show with two decimals, unlike numberText; for example, 10 shows as ten
        // with two zero decimals.
        m_values[n - 1]->setText(ch.isNull() ? QString() : common::brLocale().toString(ch.toDouble(), 'f', 2));
    }
    m_form->setLoading(false);
    m_loading = false;
    if (row < 0)
        ui->edCodigo->setFocus();
    // This is called after every fill because the mode may have changed along with the row.
    updateSavedOnlyButtons();
}

void FrmExames::edited()
{
    if (m_loading)
        return;
    m_form->state().edited();
    m_form->updateButtons();
}

// Both work on a saved exam.
void FrmExames::updateSavedOnlyButtons()
{
    // Both a loaded row and a mode other than inserting are needed; an exam being inserted has no
    // stored code to configure.
    const bool saved = !m_row.isEmpty() && m_form->state().mode() != common::RecordState::Mode::Inserting;
    ui->btnConfigurarLaudo->setEnabled(saved);
    ui->btnGabarito->setEnabled(saved);
}

// The reminders never stop the save; only a missing code does.
bool FrmExames::remindAndCheckCode()
{
    Dialogs &dialogs = m_session.dialogs();
    if (ui->cbTubo->currentText().isEmpty())
        dialogs.inform(QStringLiteral("Selecione o tubo para amostra!"));
    if (m_tabs[0]->currentText().isEmpty())
        dialogs.inform(QStringLiteral("Selecione uma tabela de preço!"));
    if (m_values[0]->text().trimmed().isEmpty())
        dialogs.inform(QStringLiteral("Inclua o valor do exame!"));
    if (ui->cbSecao->currentText().isEmpty()) {
        dialogs.inform(QStringLiteral("Selecione a seção do Exame!"));
        ui->cbSecao->setFocus();
    }
    if (ui->cbSexo->currentText().isEmpty()) {
        dialogs.inform(QStringLiteral("Selecione o Sexo para amostra!"));
        ui->cbSexo->setFocus();
    }
    return !ui->edCodigo->text().trimmed().isEmpty();
}

bool FrmExames::readRecord(QVariantMap &values)
{
    // Blank or whitespace-only text becomes null; anything else is stored trimmed. C_EXAME is the
    // exception and is always stored as a string.
    const auto text = [](const QString &t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed()); };
    values.insert(QStringLiteral("C_EXAME"), ui->edCodigo->text().trimmed());
    values.insert(QStringLiteral("NOME"), text(ui->edDescricao->text()));
    values.insert(QStringLiteral("INTERFC"), text(ui->edInterfc->text()));
    values.insert(QStringLiteral("CURVA"), text(ui->edCurva->text()));
    values.insert(QStringLiteral("COD"), text(ui->edCod->text()));
    values.insert(QStringLiteral("COD1"), text(ui->edCod1->text()));
    values.insert(QStringLiteral("COD2"), text(ui->edCod2->text()));
    values.insert(QStringLiteral("COD3"), text(ui->edCod3->text()));
    values.insert(QStringLiteral("COD4"), text(ui->edCod4->text()));
    values.insert(QStringLiteral("VOLUME"), text(ui->edVolume->text()));
    values.insert(QStringLiteral("JEJUM"), text(ui->edJejum->toPlainText()));
    values.insert(QStringLiteral("TUBO"), text(ui->cbTubo->currentText()));
    values.insert(QStringLiteral("C_SECAO"), text(ui->cbSecao->currentText()));
    values.insert(QStringLiteral("SEXO"), text(ui->cbSexo->currentText()));
    values.insert(QStringLiteral("MATERIAL"), text(ui->cbMaterial->currentText()));
    // Number fields are parsed after the text columns. The first one that fails warns with its
    // caption and parseNumber's reason, takes the focus and returns false, so save() writes
    // nothing.
    QList<NumberField> numbers{{ui->edImpressao, QStringLiteral("IMPRESSAO"), QStringLiteral("Imprimir por página")},
                               {ui->edAmostra, QStringLiteral("AMOSTRA"), QStringLiteral("Quantos amostras?")},
                               {ui->edPrazo, QStringLiteral("PRAZO"), QStringLiteral("Prazo de Entrega")}};
    for (int n = 1; n <= kPairs; ++n) {
        values.insert(QStringLiteral("TAB%1").arg(n), text(m_tabs[n - 1]->currentText()));
        numbers.append({m_values[n - 1], QStringLiteral("CH%1").arg(n), QStringLiteral("Valor US da tabela %1").arg(n)});
    }
    for (const NumberField &field : numbers) {
        const QString typed = field.edit->text().trimmed();
        // An empty number box stores null instead of zero.
        if (typed.isEmpty()) {
            values.insert(field.column, QVariant());
            continue;
        }
        bool ok = false;
        QString why;
        const double number = common::parseNumber(typed, &ok, &why);
        if (!ok) {
            m_session.dialogs().warn(field.caption + QStringLiteral(": ") + why);
            field.edit->setFocus();
            return false;
        }
        values.insert(field.column, number);
    }
    return true;
}

QVariant FrmExames::save()
{
    QVariantMap values;
    if (!readRecord(values))
        return {};
    // The record form's mode decides between creating and updating.
    const bool isNew = m_form->state().mode() == common::RecordState::Mode::Inserting;
    if (isNew) {
        ExamService(m_session.db(), m_session.lab(QStringLiteral("CODNET")), m_session.usuario()).create(values);
        // m_code is taken from the map after create() so that reload() finds the new exam by its
        // code.
        m_code = values.value(QStringLiteral("C_EXAME")).toString();
    } else {
        // An update targets the ID of the loaded row.
        ExamStore(m_session.db()).update(m_row.value(0, QStringLiteral("ID")).toInt(), values);
    }
    reload();
    // A null result means nothing was saved or the reload found no exam; otherwise the result is
    // the exam's ID.
    return m_row.isEmpty() ? QVariant() : m_row.value(0, QStringLiteral("ID"));
}

// A new exam's code is looked up as soon as the user leaves its box.
void FrmExames::checkCode()
{
    // The warning dialog takes the focus and can fire editingFinished again; m_checkingCode keeps
    // that from running a second check. Stored exams are never checked.
    if (m_checkingCode || m_form->state().mode() != common::RecordState::Mode::Inserting)
        return;
    const QString code = ui->edCodigo->text().trimmed();
    if (code.isEmpty())
        return;
    m_checkingCode = true;
    bool inUse = false;
    // If the lookup fails inside guarded, inUse stays false and the code is kept.
    common::guarded(m_session.dialogs(), [&] { inUse = ExamStore(m_session.db()).exists(code); });
    if (inUse) {
        m_session.dialogs().warn(QStringLiteral("Este Código já está em Uso!"));
        // The taken code is cleared so that it cannot be saved.
        ui->edCodigo->clear();
        ui->edCodigo->setFocus();
    }
    m_checkingCode = false;
}

} // namespace catalog
