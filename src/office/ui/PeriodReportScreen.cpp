/*
 * Runs a period report described by a Definition. Two dates, plus a chooser and a one-letter
 * faturado box when the definition gives them captions, feed a ReportSelection that the
 * definition's check, print and detail callbacks read. Imprimir, and Salvar CSV when a detail
 * callback is set, both go through withProgress. withProgress checks the selection, runs the
 * reading under a progress window the reader can cancel, and runs both steps through guarded.
 * print then previews the job, while saveCsv asks for a file and writes the rows to it.
 */
#include "office/ui/PeriodReportScreen.h"

#include "common/Dialogs.h"
#include "common/ui/DateField.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/UpperCase.h"
#include "session/Session.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace office {

// The definition is moved in and kept; its callbacks run again each time a button is pressed.
PeriodReportScreen::PeriodReportScreen(session::Session &session, Definition definition, QWidget *parent)
    : QDialog(parent), m_session(session), m_definition(std::move(definition))
{
    setWindowTitle(m_definition.title);
    auto *outer = new QVBoxLayout(this);
    auto *header = new QLabel(m_definition.title, this);
    header->setAlignment(Qt::AlignCenter);
    header->setProperty("papel", QStringLiteral("cabecalho"));
    outer->addWidget(header);

    auto *form = new QFormLayout;
    m_from = new DateField(this);
    m_from->setObjectName(QStringLiteral("edDataInicio"));
    m_to = new DateField(this);
    m_to->setObjectName(QStringLiteral("edDataFinal"));
    form->addRow(QStringLiteral("Data Início"), m_from);
    form->addRow(QStringLiteral("Data Final"), m_to);
    // The chooser exists only when the definition gives it a caption; otherwise selection skips
    // it.
    if (!m_definition.chooserCaption.isEmpty()) {
        m_chooser = new QComboBox(this);
        m_chooser->setObjectName(QStringLiteral("cbEscolha"));
        m_chooser->setMinimumWidth(260);
        // Empty first: nothing is chosen until the user chooses.
        m_chooser->addItem(QString(), QVariant());
        // If reading the choices fails, the screen is still built, with only the empty item.
        common::guarded(m_session.dialogs(), [&] {
            for (const Choice &c : m_definition.choices())
                m_chooser->addItem(c.text, c.value);
        });
        form->addRow(m_definition.chooserCaption, m_chooser);
    }
    // Starts as N, holds one character and is passed to forceUpperCase.
    if (!m_definition.faturadoCaption.isEmpty()) {
        m_faturado = new QLineEdit(QStringLiteral("N"), this);
        m_faturado->setObjectName(QStringLiteral("edFaturado"));
        m_faturado->setMaxLength(1);
        m_faturado->setMaximumWidth(40);
        forceUpperCase(m_faturado);
        form->addRow(m_definition.faturadoCaption, m_faturado);
    }
    outer->addLayout(form);

    auto *buttons = new QHBoxLayout;
    auto *imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("btnImprimir"));
    buttons->addWidget(imprimir);
    connect(imprimir, &QPushButton::clicked, this, &PeriodReportScreen::print);
    // Salvar CSV appears only when the definition can give detail rows.
    if (m_definition.detail) {
        auto *csv = new QPushButton(QStringLiteral("Salvar CSV"), this);
        csv->setObjectName(QStringLiteral("btnCsv"));
        csv->setToolTip(QStringLiteral("Salva as linhas do relatório num arquivo para planilha (separado por ponto e vírgula)"));
        buttons->addWidget(csv);
        connect(csv, &QPushButton::clicked, this, &PeriodReportScreen::saveCsv);
    }
    buttons->addStretch();
    auto *sair = new QPushButton(QStringLiteral("Sair"), this);
    sair->setObjectName(QStringLiteral("btnSair"));
    sair->setToolTip(QStringLiteral("Sair"));
    buttons->addWidget(sair);
    connect(sair, &QPushButton::clicked, this, &QDialog::close);
    outer->addLayout(buttons);

    // An empty layout that takes the remaining height below the buttons.
    m_extra = new QVBoxLayout;
    outer->addLayout(m_extra, 1);
}

ReportSelection PeriodReportScreen::selection() const
{
    ReportSelection s;
    // Invalid dates are passed on as they are; check decides whether they are refused.
    s.period = {m_from->date(), m_to->date()};
    if (m_chooser) {
        // With the empty first item chosen, the text is empty and the data is a null QVariant.
        s.chosenText = m_chooser->currentText();
        s.chosenValue = m_chooser->currentData();
    }
    if (m_faturado)
        s.faturado = m_faturado->text();
    return s;
}

void PeriodReportScreen::focusWhatIsMissing()
{
    // The warning for an empty chooser speaks of dates; the cursor shows what is missing.
    const ReportSelection s = selection();
    // Checks the start date, then the end date, then the chooser; only the first missing one gets
    // focus.
    if (!s.period.from.isValid())
        m_from->setFocus();
    else if (!s.period.to.isValid())
        m_to->setFocus();
    else if (m_chooser && !s.chosen())
        m_chooser->setFocus();
}

template<typename Read>
bool PeriodReportScreen::withProgress(Read read)
{
    // A refused entry must not leave a progress window behind: its timer would show it
    // while the warning is open, over a reading that never starts.
    if (m_definition.check && !common::guarded(m_session.dialogs(), [&] { m_definition.check(selection()); })) {
        // Focus goes to the first missing entry, and nothing is read.
        focusWhatIsMissing();
        return false;
    }
    // A range of 0 to 0 shows a busy indicator until the reader's first report sets a maximum.
    QProgressDialog progress(QStringLiteral("Lendo o período..."), QStringLiteral("Cancelar"), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    // A short reading never shows the window; one that goes on for a second does.
    progress.setMinimumDuration(1000);
    // The reader calls this with its progress: report(3, 10) sets the maximum to 10 and the value
    // to 3, shown as 30%. It returns false once Cancelar has been pressed, so the reader can stop.
    const ReportProgress report = [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        return !progress.wasCanceled();
    };
    // The result is guarded's, and both print and saveCsv go on only when it is true.
    return common::guarded(m_session.dialogs(), [&] { read(report); });
}

void PeriodReportScreen::print()
{
    reports::PrintJob job;
    // The print callback fills job, and the preview opens only after a successful reading.
    if (withProgress([&](const ReportProgress &p) { job = m_definition.print(selection(), p); }))
        m_session.dialogs().preview(job);
}

void PeriodReportScreen::saveCsv()
{
    data::Rows rows;
    if (!withProgress([&](const ReportProgress &p) { rows = m_definition.detail(selection(), p); }))
        return;
    // Suggests the definition's file name inside the user's Documents folder.
    const QString start = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                              .filePath(m_definition.csvName(selection()));
    const QString path = m_session.dialogs().chooseSaveFile(QStringLiteral("Salvar CSV"),
                                                            QStringLiteral("Planilha (*.csv)"), start);
    // An empty path ends here, without writing the rows already read.
    if (path.isEmpty())
        return;
    // Writes the rows with the definition's columns, and reports the saved path, in the platform's
    // separators, only when the write succeeded.
    if (common::guarded(m_session.dialogs(), [&] { CsvFile::write(path, rows, m_definition.csvColumns); }))
        m_session.dialogs().inform(QStringLiteral("Arquivo salvo: ") + QDir::toNativeSeparators(path));
}

} // namespace office
