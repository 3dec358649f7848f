/*
 * Edits one exam's long report text. load fills the code box, the exam's name read from ExamStore
 * and the text read from ReportLineStore. save writes the text box back through ReportLineStore.
 * Cancelar reruns load, so unsaved typing is dropped by reading the stored text again.
 */
#include "catalog/ui/FrmLaudosLongos.h"

#include "ui_FrmLaudosLongos.h"

#include "catalog/ExamStore.h"
#include "catalog/ReportLineStore.h"
#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "session/Session.h"

namespace catalog {

FrmLaudosLongos::FrmLaudosLongos(session::Session &session, const QString &exam, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmLaudosLongos>()), m_session(session), m_exam(exam)
{
    ui->setupUi(this);
    connect(ui->btnGravarLongo, &QPushButton::clicked, this, &FrmLaudosLongos::save);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &FrmLaudosLongos::load);
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // The boxes are filled once when the dialog is built, before it is shown.
    load();
}

FrmLaudosLongos::~FrmLaudosLongos() = default;

void FrmLaudosLongos::load()
{
    common::guarded(m_session.dialogs(), [&] {
        const data::Rows exam = ExamStore(m_session.db()).find(m_exam);
        ui->edCodigo->setText(m_exam);
        // An unknown code shows an empty description instead of reading row 0 of no rows.
        ui->edDescricao->setText(exam.isEmpty() ? QString() : exam.text(0, QStringLiteral("NOME")));
        ui->edLongo->setPlainText(ReportLineStore(m_session.db()).longText(m_exam));
    });
}

void FrmLaudosLongos::save()
{
    // The confirmation appears only when guarded returns true for the save.
    if (common::guarded(m_session.dialogs(), [&] {
            ReportLineStore(m_session.db()).saveLongText(m_exam, ui->edLongo->toPlainText());
        }))
        m_session.dialogs().inform(QStringLiteral("Gravado com sucesso!"));
}

} // namespace catalog
