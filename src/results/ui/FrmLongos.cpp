/*
 * Edits one long report text for a requisition's exam. The dialog is opened either by requisition
 * or by exam, and the opener sets the object name, the flag examName receives and the flag
 * printJob receives. The constructor shows the stored text from LongReportService. Gabarito fills
 * an empty text from the exam's model and stores it, Gravar stores the edited text, and Imprimir
 * Laudo asks, stores again and opens the preview. These handlers move m_print's enabled state:
 * loading a model disables it until the next successful save.
 */
#include "results/ui/FrmLongos.h"

#include "results/LongReportService.h"

#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "session/Session.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace results {

FrmLongos::FrmLongos(session::Session &session, Opener opener, const QString &codigoInt, const QString &exam,
                     QWidget *parent)
    : QDialog(parent), m_session(session), m_opener(opener), m_code(codigoInt), m_exam(exam)
{
    setObjectName(opener == Opener::ByRequisition ? QStringLiteral("FrmLongos") : QStringLiteral("FrmLongosEx"));
    setWindowTitle(QStringLiteral("L A U D O S"));
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("L A U D O S"), this);
    title->setProperty("papel", QStringLiteral("cabecalho"));
    title->setAlignment(Qt::AlignCenter);
    auto *exit = new QPushButton(QStringLiteral("Sair"), this);
    exit->setObjectName(QStringLiteral("btnSair"));
    exit->setToolTip(QStringLiteral("Sair"));
    exit->setAutoDefault(false);
    top->addWidget(title, 1);
    top->addWidget(exit);
    outer->addLayout(top);

    auto *heading = new QGridLayout;
    auto *examName = new QLabel(this);
    examName->setObjectName(QStringLiteral("lblExame"));
    auto *code = new QLabel(codigoInt, this);
    code->setObjectName(QStringLiteral("lblCodigo"));
    heading->addWidget(new QLabel(QStringLiteral("EXAME"), this), 0, 0);
    heading->addWidget(examName, 0, 1);
    heading->addWidget(new QLabel(QStringLiteral("CÓDIGO PAC"), this), 1, 0);
    heading->addWidget(code, 1, 1);
    heading->setColumnStretch(1, 1);
    outer->addLayout(heading);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("edLongo"));
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The report prints the text in a monospaced font: tables typed with spaces stay aligned
    // on the screen as they will on paper.
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    outer->addWidget(m_text, 1);

    auto *buttons = new QHBoxLayout;
    m_model = new QPushButton(QStringLiteral("Gabarito"), this);
    m_model->setObjectName(QStringLiteral("btnGabarito"));
    m_save = new QPushButton(QStringLiteral("Gravar"), this);
    m_save->setObjectName(QStringLiteral("btnGravar"));
    m_print = new QPushButton(QStringLiteral("Imprimir Laudo"), this);
    m_print->setObjectName(QStringLiteral("btnImprimir"));
    for (QPushButton *b : {m_model, m_save, m_print}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    outer->addLayout(buttons);

    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_model, &QPushButton::clicked, this, &FrmLongos::loadModel);
    connect(m_save, &QPushButton::clicked, this, &FrmLongos::save);
    connect(m_print, &QPushButton::clicked, this, &FrmLongos::print);

    // A load failure is shown through the dialogs and leaves the exam label and the text empty;
    // the dialog still opens.
    common::guarded(m_session.dialogs(), [&] {
        LongReportService service(m_session);
        examName->setText(service.examName(m_code, m_exam, opener == Opener::ByExam));
        m_text->setPlainText(service.text(m_code, m_exam));
    });
    resize(760, 560);
}

void FrmLongos::loadModel()
{
    // A text already written is never replaced by the model: it can be printed as it is.
    if (!m_text->toPlainText().trimmed().isEmpty()) {
        // Nothing is stored here; print() stores whatever is on screen before previewing anyway.
        m_print->setEnabled(true);
        m_save->setEnabled(true);
        return;
    }
    const bool loaded = common::guarded(m_session.dialogs(), [&] {
        LongReportService service(m_session);
        const QString model = service.modelText(m_exam);
        // The model is stored before it is shown, so the report holds the model text even if the
        // dialog is closed without Gravar.
        service.save(m_code, m_exam, model);
        m_text->setPlainText(model);
    });
    // If reading or storing the model fails, both buttons keep their previous state.
    if (!loaded)
        return;
    // The model is a starting point: it must be stored once more, after editing, to print.
    m_print->setEnabled(false);
    m_save->setEnabled(true);
}

void FrmLongos::save()
{
    if (common::guarded(m_session.dialogs(),
                        [&] { LongReportService(m_session).save(m_code, m_exam, m_text->toPlainText()); })) {
        m_print->setEnabled(true);
        m_save->setEnabled(true);
    }
}

void FrmLongos::print()
{
    // The question comes before anything is stored, so answering no leaves unsaved edits unsaved.
    if (!m_session.dialogs().ask(LongReportService::onlyThisReport()))
        return;
    common::guarded(m_session.dialogs(), [&] {
        LongReportService service(m_session);
        // Storing first makes the preview use the text on screen, including edits not yet saved
        // with Gravar.
        service.save(m_code, m_exam, m_text->toPlainText());
        m_session.dialogs().preview(service.printJob(m_code, m_exam, m_opener == Opener::ByRequisition));
    });
}

} // namespace results
