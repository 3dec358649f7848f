/*
 * Builds the result-entry dialog in code: read-only requisition fields, an exam selector on the
 * requisition variant, a scroll area with one row per result line, the action buttons and the
 * observation memo. The dialog filters the events of every line edit, the selector, the memo and
 * the scroll area; focus leaving a line stores it through storeLine, which compares the box with
 * Line::stored so only changed values reach ResultEntryService. Switching exam, releasing, marking
 * pending, running formulas, printing and closing all call storePendingLines first. Each service
 * call goes through common::guarded, and its bool result decides whether the state that follows is
 * updated. EntryScreen decides which buttons exist and whether the observation is saved on leaving
 * the memo.
 */
#include "results/ui/FrmResultado.h"

#include "results/FormulaService.h"
#include "results/ReportPrinting.h"
#include "results/ResultEntryService.h"
#include "results/ui/FrmAbrev.h"

#include "common/Dialogs.h"
#include "common/UserError.h"
#include "common/ui/ErrorGuard.h"
#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace results {

namespace {

// Lines with APARECE not 0 get a bordered box; headings get a borderless box on the panel's
// colour.
const QString kLineStyleShown = QStringLiteral("QLineEdit { border: 1px solid rgb(120, 120, 120); background: rgb(234, 234, 234); }");
const QString kLineStyleHidden = QStringLiteral("QLineEdit { border: none; background: rgb(205, 215, 218); }");

// The memo shows line breaks; the observation keeps them as the reports print them.
QString toMemo(QString stored)
{
    // Example: stored "A\r\nB" shows as "A\nB", and fromMemo turns the typed "A\nB" back into
    // "A\r\nB".
    return stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
QString fromMemo(QString shown)
{
    return shown.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

QLabel *fixedLabel(QWidget *parent, int width)
{
    auto *label = new QLabel(parent);
    // A width of 0 leaves the label unfixed, so the layout can give it the stretch.
    if (width > 0)
        label->setFixedWidth(width);
    return label;
}

} // namespace

FrmResultado::FrmResultado(session::Session &session, EntryScreen screen, const QString &codigoInt,
                           const QString &exam, QWidget *parent)
    : QDialog(parent), m_session(session), m_screen(screen), m_code(codigoInt)
{
    const char *names[] = {"FrmResultado", "FrmResultadoEx", "FrmResultadoEx2"};
    // The object name is taken from EntryScreen's numeric value, so this array must follow the
    // enum's order.
    setObjectName(QString::fromLatin1(names[int(screen)]));
    setWindowTitle(requisitionScreen() ? QStringLiteral("RESULTADOS") : QStringLiteral("RESULTADOS - EXAME"));
    // The code is kept as a property, as the exam is at openLongReport, for the screen opened from
    // there to read.
    setProperty(kCodeProperty, codigoInt);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    buildHeader(layout);
    buildBody(layout);
    loadHeader();
    // The exam variants show their exam at once; the requisition variant shows none until the
    // selector chooses one.
    if (!requisitionScreen())
        showExam(exam);
    resize(1000, 580);
}

FrmResultado::~FrmResultado()
{
    // The children go after this body: their last focus changes must not store lines.
    for (Line &line : m_lines)
        line.edit->removeEventFilter(this);
    // Once m_lines is emptied, lineOf matches nothing, so a late event cannot reach a line's
    // store.
    m_lines.clear();
    if (m_selector)
        m_selector->removeEventFilter(this);
    m_obs->removeEventFilter(this);
    m_scroll->removeEventFilter(this);
}

void FrmResultado::buildHeader(QVBoxLayout *layout)
{
    auto *top = new QHBoxLayout;
    const auto field = [&](const char *column, const QString &caption, int width) {
        auto *label = new QLabel(caption, this);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("ed") + QString::fromLatin1(column));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        if (width > 0)
            edit->setFixedWidth(width);
        top->addWidget(label);
        // A width of 0 gives the edit stretch 1, so "Nome" takes the room the fixed-width fields
        // leave.
        top->addWidget(edit, width > 0 ? 0 : 1);
        // The column name is kept beside its edit so that loadHeader fills every field from the
        // requisition row by name.
        m_header << std::pair{column, edit};
    };
    field("CODIGO_INT", QStringLiteral("Requisição"), 130);
    field("NOME", QStringLiteral("Nome"), 0);
    field("IDADE", QStringLiteral("Idade"), 50);
    field("SEXO", QStringLiteral("Sexo"), 30);
    if (requisitionScreen())
        field("PACIENTE", QStringLiteral("Paciente"), 110);
    auto *exit = new QPushButton(QStringLiteral("Sair"), this);
    exit->setObjectName(QStringLiteral("btnSair"));
    exit->setToolTip(QStringLiteral("Sair"));
    exit->setAutoDefault(false);
    // With tab focus only, a click on "Sair" does not take focus from the line being typed;
    // reject() stores the pending lines itself.
    exit->setFocusPolicy(Qt::TabFocus);
    connect(exit, &QPushButton::clicked, this, &FrmResultado::reject);
    top->addWidget(exit);
    layout->addLayout(top);

    auto *second = new QHBoxLayout;
    if (requisitionScreen()) {
        auto *label = new QLabel(QStringLiteral("&Exames"), this);
        m_selector = new QComboBox(this);
        m_selector->setObjectName(QStringLiteral("cbExames"));
        m_selector->setMinimumWidth(90);
        label->setBuddy(m_selector);
        second->addWidget(label);
        second->addWidget(m_selector);
        // The filter lets the selector log the chosen exam on focus-out and jump to the first
        // typed line on Enter.
        m_selector->installEventFilter(this);
    }
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("lblDescricao"));
    m_description->setProperty("papel", QStringLiteral("secao"));
    second->addWidget(m_description, 1);
    second->addWidget(new QLabel(QStringLiteral("Medicamentos?"), this));
    auto *drugs = new QLineEdit(this);
    drugs->setObjectName(QStringLiteral("edMEDICAMENTOS"));
    drugs->setReadOnly(true);
    drugs->setFocusPolicy(Qt::NoFocus);
    second->addWidget(drugs, 1);
    m_header << std::pair{"MEDICAMENTOS", drugs};
    layout->addLayout(second);
}

void FrmResultado::buildBody(QVBoxLayout *layout)
{
    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *titles = new QHBoxLayout;
    titles->setContentsMargins(4, 0, 4, 0);
    titles->addWidget(fixedLabel(this, 160));
    const auto title = [&](const QString &text, int width) {
        QLabel *label = fixedLabel(this, width);
        label->setText(text);
        titles->addWidget(label, width > 0 ? 0 : 1);
    };
    title(QStringLiteral("Resultado"), 220);
    title(QStringLiteral("Unidade"), 80);
    title(QStringLiteral("Valor de Referência"), 0);
    left->addLayout(titles);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("gradeLinhas"));
    m_scroll->setWidgetResizable(true);
    // 18 lines of 22 pixels plus 4 give a fixed height of 400 pixels.
    m_scroll->setFixedHeight(kVisibleLines * kLineHeight + 4);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setContextMenuPolicy(Qt::DefaultContextMenu);
    // Right clicks on the scroll area, outside any line, are turned into the abbreviation menu in
    // eventFilter.
    m_scroll->installEventFilter(this);
    left->addWidget(m_scroll);
    auto *hint = new QLabel(QStringLiteral("Digite o resultado e tecle ENTER para gravar"), this);
    hint->setProperty("papel", QStringLiteral("alerta"));
    left->addWidget(hint);
    body->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    const auto button = [&](const char *name, const QString &text, const QString &hint, void (FrmResultado::*action)()) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        right->addWidget(b);
        return b;
    };
    const QString noPending = QStringLiteral("Sem pendências de resultados");
    const QString withPending = QStringLiteral("Paciente com pendências de resultados");
    if (requisitionScreen()) {
        // The requisition variant's "Liberar" and the exam variants' "Lançado" both become
        // m_released, which closes the Tab chain built in loadLines.
        m_releaseAll = button("btnTodosLancados", QStringLiteral("&Todos Lançados"), noPending, &FrmResultado::releaseAll);
        m_released = button("btnLiberar", QStringLiteral("&Liberar"), withPending, &FrmResultado::release);
        button("btnPendente", QStringLiteral("&Pendente"), withPending, &FrmResultado::markPending);
    } else {
        m_released = button("btnLancado", QStringLiteral("L&ançado"), noPending, &FrmResultado::release);
        button("btnPendencia", QStringLiteral("Pendê&ncia"), withPending, &FrmResultado::markPending);
    }
    button("btnImprimir", QStringLiteral("&Imprimir"), QString(), &FrmResultado::print);
    button("btnLaudosLongos", QStringLiteral("Laudos L&ongos"), QString(), &FrmResultado::openLongReport);
    button("btnFormulas", QStringLiteral("Lançar &Fórmulas"), QString(), &FrmResultado::runFormulas);
    // Only the exam variants get "Gravar Obs"; the requisition variant saves the observation when
    // focus leaves the memo, when the exam changes and on closing.
    if (!requisitionScreen())
        button("btnGravarObs", QStringLiteral("&Gravar Obs"), QString(), &FrmResultado::saveObservation);
    auto *obsLabel = new QLabel(QStringLiteral("O&bservações"), this);
    right->addWidget(obsLabel);
    m_obs = new QPlainTextEdit(this);
    m_obs->setObjectName(QStringLiteral("memoObs"));
    m_obs->setTabChangesFocus(true);
    m_obs->installEventFilter(this);
    obsLabel->setBuddy(m_obs);
    // reloadObservation fills the memo with its signals blocked, so only the user's edits raise
    // this flag.
    connect(m_obs, &QPlainTextEdit::textChanged, this, [this] { m_observationChanged = true; });
    right->addWidget(m_obs, 1);
    body->addLayout(right);
    layout->addLayout(body, 1);

    if (m_selector) {
        connect(m_selector, &QComboBox::currentIndexChanged, this, [this](int index) {
            // Index -1 comes from an emptied or unmatched selector, which has no exam to show.
            if (index >= 0)
                showExam(m_selector->itemText(index));
        });
    }
}

void FrmResultado::loadHeader()
{
    common::guarded(m_session.dialogs(), [&] {
        ResultEntryService service(m_session);
        const data::Rows req = service.requisition(m_code);
        for (const auto &[column, edit] : m_header)
            edit->setText(req.isEmpty() ? QString() : req.text(0, QString::fromLatin1(column)));
        // The patient's name is kept for the exam log written by logChosenExam.
        m_patientName = req.isEmpty() ? QString() : req.text(0, QStringLiteral("NOME"));
        if (!m_selector)
            return;
        // Blocking signals keeps the refill and the reset to -1 from calling showExam.
        const QSignalBlocker quiet(m_selector);
        m_selector->clear();
        const data::Rows exams = service.exams(m_code);
        for (int r = 0; r < exams.size(); ++r)
            m_selector->addItem(exams.text(r, QStringLiteral("C_EXAME")));
        m_selector->setCurrentIndex(-1); // no exam until one is chosen
    });
    if (m_releaseAll)
        m_releaseAll->setEnabled(true);
    if (m_selector)
        m_selector->setFocus();
}

void FrmResultado::showExam(const QString &exam)
{
    // Choosing the exam already shown does nothing, unless it has no lines loaded, in which case
    // it is loaded again.
    if (exam == m_exam && !m_lines.isEmpty())
        return;
    // The lines and observation being left are stored under the old m_exam, so this must come
    // before m_exam changes.
    storePendingLines();
    if (requisitionScreen() && m_observationChanged && !m_exam.isEmpty())
        saveObservation();
    m_exam = exam;
    if (m_selector && m_selector->currentText() != exam) {
        // A call that does not come from the selector moves the selector to match; the blocker
        // keeps that move from calling showExam again.
        const QSignalBlocker quiet(m_selector);
        m_selector->setCurrentIndex(m_selector->findText(exam));
    }
    loadLines();
    reloadObservation();
    if (!requisitionScreen() && !m_lines.isEmpty())
        focusLine(0);
}

void FrmResultado::reloadObservation()
{
    common::guarded(m_session.dialogs(), [&] {
        const data::Rows row = ResultEntryService(m_session).examRow(m_code, m_exam);
        m_description->setText(row.isEmpty() ? QString() : row.text(0, QStringLiteral("DESCRICAO")));
        const QSignalBlocker quiet(m_obs);
        m_obs->setPlainText(row.isEmpty() ? QString() : toMemo(row.text(0, QStringLiteral("OBS"))));
    });
    // The flag is cleared even when the load failed, so a failed read is never saved back as a
    // change.
    m_observationChanged = false;
}

void FrmResultado::clearLines()
{
    for (Line &line : m_lines)
        line.edit->removeEventFilter(this);
    m_lines.clear();
    m_current = -1;
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    m_grid = nullptr;
}

void FrmResultado::loadLines()
{
    clearLines();
    m_grid = new QWidget;
    m_grid->setObjectName(QStringLiteral("linhas"));
    auto *rows = new QVBoxLayout(m_grid);
    rows->setContentsMargins(2, 0, 2, 0);
    rows->setSpacing(0);
    data::Rows lines;
    // If the load fails, lines stays empty and the grid holds only the stretch.
    common::guarded(m_session.dialogs(), [&] { lines = ResultEntryService(m_session).lines(m_code, m_exam, m_screen); });
    for (int r = 0; r < lines.size(); ++r) {
        auto *panel = new QWidget(m_grid);
        panel->setFixedHeight(kLineHeight);
        auto *row = new QHBoxLayout(panel);
        row->setContentsMargins(2, 1, 2, 1);
        QLabel *texto = fixedLabel(panel, 160);
        texto->setText(lines.text(r, QStringLiteral("TEXTO")));
        auto *edit = new QLineEdit(panel);
        edit->setObjectName(QStringLiteral("edResultado%1").arg(r + 1));
        edit->setFixedWidth(220);
        edit->setMaxLength(80);
        edit->setText(lines.text(r, QStringLiteral("RESULTADO")));
        edit->setStyleSheet(lines.value(r, QStringLiteral("APARECE")).toInt() != 0 ? kLineStyleShown : kLineStyleHidden);
        edit->setContextMenuPolicy(Qt::DefaultContextMenu);
        texto->setBuddy(edit);
        QLabel *unidade = fixedLabel(panel, 80);
        unidade->setText(lines.text(r, QStringLiteral("UNIDADE")));
        QLabel *normal = fixedLabel(panel, 0);
        normal->setText(lines.text(r, QStringLiteral("NORMAL")));
        row->addWidget(texto);
        row->addWidget(edit);
        row->addWidget(unidade);
        row->addWidget(normal, 1);
        rows->addWidget(panel);
        edit->installEventFilter(this);
        // The loaded text counts as stored, so leaving an untouched line does not write it again.
        m_lines << Line{lines.value(r, QStringLiteral("ID")).toLongLong(), edit->text(), edit,
                        lines.value(r, QStringLiteral("APARECE")).toInt() != 0};
    }
    rows->addStretch(1);
    m_scroll->setWidget(m_grid);
    // Tab walks the selector, the lines in order and then the release button.
    QWidget *previous = m_selector;
    for (const Line &line : m_lines) {
        if (previous)
            setTabOrder(previous, line.edit);
        previous = line.edit;
    }
    if (previous && previous != m_selector)
        setTabOrder(previous, m_released);
}

QLineEdit *FrmResultado::lineEdit(int i) const
{
    return i >= 0 && i < m_lines.size() ? m_lines.at(i).edit : nullptr;
}

int FrmResultado::nextTypedLine(int from) const
{
    // Headings ("ERITROGRAMA") are kept with APARECE 0 and take no value: Enter passes
    // them by, the arrows and Tab still reach them.
    for (int i = from; i < m_lines.size(); ++i)
        if (m_lines.at(i).shown)
            return i;
    return from < m_lines.size() ? from : int(m_lines.size()) - 1;
}

int FrmResultado::lineOf(QObject *edit) const
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines.at(i).edit == edit)
            return i;
    return -1;
}

void FrmResultado::focusLine(int i)
{
    if (i < 0 || i >= m_lines.size())
        return;
    m_lines.at(i).edit->setFocus();
    m_lines.at(i).edit->selectAll();
    m_current = i;
    m_scroll->ensureWidgetVisible(m_lines.at(i).edit);
}

bool FrmResultado::storeLine(int i, bool always)
{
    // An index out of range counts as success, so the callers go on as if there were nothing to
    // store.
    if (i < 0 || i >= m_lines.size())
        return true;
    Line &line = m_lines[i];
    const QString value = line.edit->text();
    if (value == line.stored && !always)
        return true;
    QStringList warnings;
    const bool stored = common::guarded(m_session.dialogs(), [&] {
        warnings = ResultEntryService(m_session).storeLine(m_code, m_exam, line.id, value, m_screen);
    });
    // On failure line.stored is left as it was, so the next focus-out or Enter tries the store
    // again.
    if (!stored)
        return false;
    // Marked stored before any message: the message box takes the focus, which would
    // otherwise store the line a second time.
    line.stored = value;
    for (const QString &warning : warnings)
        m_session.dialogs().warn(warning);
    return true;
}

bool FrmResultado::storePendingLines()
{
    bool all = true;
    for (int i = 0; i < m_lines.size(); ++i)
        all = storeLine(i) && all;
    return all;
}

void FrmResultado::writeLine(int i, const QString &text)
{
    if (i < 0 || i >= m_lines.size())
        return;
    m_lines.at(i).edit->setText(text);
    // The store is forced, so writing a text equal to the stored one still reaches the service.
    storeLine(i, true);
}

QString FrmResultado::functionKeyText(Qt::KeyboardModifiers modifiers, int key)
{
    // Only Ctrl, Alt and Shift count, and the match is exact: Ctrl+Shift+F4 gives no text.
    const Qt::KeyboardModifiers held = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (held == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_F3: return QStringLiteral("LÍMPIDO");
        case Qt::Key_F4: return QStringLiteral("NORMAL");
        case Qt::Key_F5: return QStringLiteral("NEGATIVO");
        case Qt::Key_F6: return QStringLiteral("AUSENTES");
        case Qt::Key_F7: return QStringLiteral("AUSENTE");
        case Qt::Key_F8: return QStringLiteral("RARAS");
        case Qt::Key_F9: return QStringLiteral("POSITIVO");
        default: break;
        }
    } else if (held == Qt::AltModifier) {
        switch (key) {
        case Qt::Key_F3: return QStringLiteral("SENSíVEL");
        case Qt::Key_F5: return QStringLiteral("RESISTENTE");
        case Qt::Key_F6: return QStringLiteral("NÃO TESTADO");
        default: break;
        }
    }
    return {};
}

bool FrmResultado::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_selector) {
        if (event->type() == QEvent::FocusOut)
            logChosenExam();
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Enter opens typing only when the exam has lines; otherwise the key goes on to the
            // selector.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_lines.isEmpty()) {
                focusLine(nextTypedLine(0)); // Enter on the chosen exam starts typing its first line
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }
    if (watched == m_obs) {
        // Only the requisition variant saves the memo on focus-out, and only after a real edit
        // with an exam shown.
        if (event->type() == QEvent::FocusOut && requisitionScreen() && m_observationChanged && !m_exam.isEmpty())
            saveObservation();
        return QDialog::eventFilter(watched, event);
    }
    if (watched == m_scroll && event->type() == QEvent::ContextMenu) {
        showAbbreviationMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    // Every other watched object is a line edit; lineOf returns -1 for anything else.
    const int i = lineOf(watched);
    if (i < 0)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        m_current = i;
        m_scroll->ensureWidgetVisible(m_lines.at(i).edit);
        break;
    case QEvent::FocusOut:
        // Leaving a line by any route (click, Tab, a message box) stores it if changed.
        storeLine(i);
        break;
    case QEvent::MouseButtonDblClick:
        m_current = i;
        openAbbreviations();
        return true;
    case QEvent::ContextMenu: {
        m_current = i;
        showAbbreviationMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString fixed = functionKeyText(key->modifiers(), key->key());
        if (!fixed.isEmpty()) {
            // A fixed text is written and stored at once; the key never reaches the edit.
            writeLine(i, fixed);
            return true;
        }
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The cursor moves on only after a successful store, so a rejected value keeps focus
            // on its line.
            if (storeLine(i))
                focusLine(nextTypedLine(i + 1));
            return true;
        case Qt::Key_Down:
            // The arrows reach headings too; moving past the first or last line does nothing.
            focusLine(i + 1);
            return true;
        case Qt::Key_Up:
            focusLine(i - 1);
            return true;
        case Qt::Key_F2:
            openAbbreviations();
            return true;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void FrmResultado::showAbbreviationMenu(const QPoint &where)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("Abreviatura"), this, [this] {
        // Only the requisition's screen answers this entry; the two others have the
        // double click and F2.
        if (requisitionScreen())
            openAbbreviations();
    });
    menu.exec(where);
}

void FrmResultado::logChosenExam()
{
    // Only the requisition variant logs, and only once per exam chosen.
    if (m_exam.isEmpty() || m_exam == m_loggedExam || !requisitionScreen())
        return;
    // m_loggedExam changes only when the log succeeds, so a failed log is tried again on the next
    // focus-out or on closing.
    if (common::guarded(m_session.dialogs(),
                        [&] { ResultEntryService(m_session).logExamChosen(m_code, m_patientName, m_exam); }))
        m_loggedExam = m_exam;
}

bool FrmResultado::requireExam()
{
    if (!m_exam.isEmpty())
        return true;
    m_session.dialogs().warn(ResultEntryService::chooseExam());
    return false;
}

void FrmResultado::releaseAll()
{
    if (!requireExam())
        return;
    storePendingLines();
    bool released = false;
    if (!common::guarded(m_session.dialogs(), [&] { released = ResultEntryService(m_session).releaseAll(m_code, m_exam); }))
        return;
    // The service's false means lines are still pending, which is a warning rather than an error.
    if (released)
        m_session.dialogs().inform(ResultEntryService::requisitionReleased());
    else
        m_session.dialogs().warn(ResultEntryService::stillPending());
}

void FrmResultado::release()
{
    if (!requireExam())
        return;
    storePendingLines();
    // The question is asked before anything is written, and its answer decides withHistory.
    const bool withHistory = m_session.dialogs().ask(ReleaseNote::question());
    // The memo as typed is sent with the release, whether or not it was saved before.
    const QString obs = fromMemo(m_obs->toPlainText());
    QStringList messages;
    const auto write = [&] {
        messages = ResultEntryService(m_session).release(m_code, m_exam, m_screen, obs, withHistory);
    };
    if (requisitionScreen()) {
        if (!common::guarded(m_session.dialogs(), write))
            return;
    } else {
        // The exam variants catch only common::UserError here and show its text through
        // ReleaseNote::saveError.
        try {
            write();
        } catch (const common::UserError &e) {
            m_session.dialogs().error(ReleaseNote::saveError(e.text()));
            return;
        }
    }
    // The observation is read back from the database after the release, which also clears the
    // changed flag.
    reloadObservation();
    for (const QString &message : messages)
        m_session.dialogs().inform(message);
}

void FrmResultado::markPending()
{
    if (!requireExam())
        return;
    storePendingLines();
    if (!common::guarded(m_session.dialogs(), [&] { ResultEntryService(m_session).markPending(m_code, m_exam, m_screen); }))
        return;
    if (m_releaseAll)
        m_releaseAll->setEnabled(false);
    if (!requisitionScreen())
        m_released->setEnabled(false);
}

void FrmResultado::runFormulas()
{
    // Unlike the release actions, no exam means a silent return with no warning.
    if (m_exam.isEmpty())
        return;
    storePendingLines();
    FormulaRunOutcome outcome;
    const FormulaRules rules = requisitionScreen() ? FormulaRules::ResultScreen : FormulaRules::ExamScreen;
    const bool ran = common::guarded(m_session.dialogs(),
                                     [&] { outcome = FormulaService(m_session).run(m_code, m_exam, rules); });
    const int current = m_current;
    loadLines();
    focusLine(current >= 0 ? current : 0);
    if (!ran)
        return;
    for (const QString &message : outcome.messages)
        m_session.dialogs().error(message);
    if (!outcome.stoppedBy.isEmpty())
        m_session.dialogs().error(outcome.stoppedBy);
}

void FrmResultado::saveObservation()
{
    if (m_exam.isEmpty())
        return;
    const bool saved = common::guarded(m_session.dialogs(), [&] {
        ResultEntryService(m_session).saveObservation(m_code, m_exam, fromMemo(m_obs->toPlainText()));
    });
    if (!saved)
        return;
    // The flag is cleared only when the save worked; only the exam variants, which save on a
    // button, confirm it with a message.
    m_observationChanged = false;
    if (!requisitionScreen())
        m_session.dialogs().inform(ResultEntryService::observationSaved());
}

void FrmResultado::openAbbreviations()
{
    if (m_exam.isEmpty() || m_current < 0 || m_current >= m_lines.size())
        return;
    // The line is fixed before the picker runs, so its result goes to the line that was current
    // when it opened.
    const int line = m_current;
    FrmAbrev picker(m_session, m_exam, this);
    picker.setObjectName(requisitionScreen() ? QStringLiteral("FrmAbrev") : QStringLiteral("FrmAbrevEx"));
    // An empty choice or a cancel writes nothing, and focus still returns to the line.
    if (picker.exec() == QDialog::Accepted && !picker.chosen().isEmpty())
        writeLine(line, picker.chosen());
    focusLine(line);
}

void FrmResultado::print()
{
    // Only the requisition variant needs an exam chosen first; the exam variants are opened with
    // theirs.
    if (requisitionScreen() && !requireExam())
        return;
    storePendingLines();
    common::guarded(m_session.dialogs(), [&] { ReportPrinting(m_session).printExam(m_screen, m_code, m_exam); });
}

void FrmResultado::openLongReport()
{
    if (m_exam.isEmpty())
        return;
    // The exam is set as a property before the long-report screen opens, so that screen finds it
    // on this dialog.
    setProperty(kExamProperty, m_exam);
    session::openScreen(m_session, requisitionScreen() ? QStringLiteral("FrmLongos") : QStringLiteral("FrmLongosEx"), this);
}

void FrmResultado::reject()
{
    storePendingLines();
    // The requisition variant saves a changed observation, logs the exam and shows the service's
    // reminder before the dialog closes.
    if (requisitionScreen()) {
        if (m_observationChanged && !m_exam.isEmpty())
            saveObservation();
        logChosenExam();
        m_session.dialogs().inform(ResultEntryService::checkReleased());
    }
    QDialog::reject();
}

} // namespace results
