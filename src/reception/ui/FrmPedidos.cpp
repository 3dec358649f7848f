/*
 * Runs the exam-ordering dialog of one requisition. Exams are added by typed code, through a
 * picker or by group via OrderingService, listed in a RowsModel grid, and removed after a
 * question. reload is the single refresh: it fills the header fields, hands the row to
 * PaymentPanel and reloads the grid while keeping the selection. novoExame opens the code box;
 * cancelar closes it and clears the lookup state in m_lookedUp, m_exam and m_warnedCode. On
 * closing, done marks the requisition pending unless F4 cleared m_markOnLeaving.
 */
#include "reception/ui/FrmPedidos.h"

#include "ui_FrmPedidos.h"

#include "common/Dialogs.h"
#include "common/Formats.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/RowsModel.h"
#include "common/ui/UpperCase.h"
#include "reception/LabelService.h"
#include "reception/ui/PaymentPanel.h"
#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QShortcut>

namespace reception {

namespace {

// The six extra-data columns. Each has a line edit named "ed" plus the column name, and the same
// names serve as the row's columns and the keys saved.
const char *const kAdditional[] = {"PESO", "ALTURA", "VOLUME", "TEMPOD", "MATERIALXML", "GESTACIONAL"};

} // namespace

FrmPedidos::FrmPedidos(session::Session &session, const QString &variant, const QString &codigoInt, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmPedidos>()), m_session(session), m_service(session),
      m_codigoInt(codigoInt)
{
    ui->setupUi(this);
    // The variant name becomes the object name, which pickExam and toggleMaterialMark read back.
    setObjectName(variant);
    m_model = new RowsModel({{u"C_EXAME"_qs, u"CÓD EXAME"_qs},
                             {u"DESCRICAO"_qs, u"DESCRIÇÃO"_qs},
                             {u"VALOR"_qs, u"VALOR (R$)"_qs, RowsModel::Column::Money}},
                            this);
    ui->gridExames->setModel(m_model);
    ui->gridExames->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The description column stretches to fill the width; the others fit their contents.
    ui->gridExames->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ui->gridExames->verticalHeader()->hide();
    forceUpperCase(ui->edCodigo);
    // Each name is looked up as a child line edit of the form.
    for (const char *column : kAdditional)
        forceUpperCase(findChild<QLineEdit *>(u"ed"_qs + QString::fromLatin1(column)));

    connect(ui->btnNovo, &QPushButton::clicked, this, &FrmPedidos::novoExame);
    connect(ui->btnGravar, &QPushButton::clicked, this, &FrmPedidos::gravar);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &FrmPedidos::cancelar);
    connect(ui->btnPorGrupo, &QPushButton::clicked, this, &FrmPedidos::porGrupo);
    connect(ui->btnExcluir, &QPushButton::clicked, this, &FrmPedidos::excluir);
    connect(ui->btnPegaExame, &QPushButton::clicked, this, &FrmPedidos::pickExam);
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->edCodigo, &QLineEdit::textChanged, this, &FrmPedidos::lookUp);
    connect(ui->gridExames, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { showAdditionalData(index.row()); });
    connect(ui->btnGravarAdicionais, &QPushButton::clicked, this, &FrmPedidos::saveAdditionalData);
    connect(ui->btnCancelarAdicionais, &QPushButton::clicked, this, &FrmPedidos::hideAdditionalData);
    // A screen opened by name (the promissory note) finds the requisition in this property.
    setProperty(kCodeProperty, m_codigoInt);
    PaymentPanel::Widgets payment;
    payment.preco = ui->edPRECO;
    payment.desconto = ui->edDESCONTO;
    payment.sinal = ui->edSINAL;
    payment.saldo = ui->edSALDO;
    payment.percentual = ui->rbPercentual;
    payment.caixa = ui->btnCaixa;
    payment.acerto = ui->btnAcerto;
    payment.descontoBox = ui->btnDesconto;
    payment.protocolo = ui->btnProtocolo;
    payment.promissoria = ui->btnNotaPromissoria;
    // The panel gets the payment widgets and a callback that reloads the whole screen under the
    // error guard, so a payment change refreshes both the header and the grid.
    m_payment = new PaymentPanel(m_session, m_codigoInt, payment, this,
                                 [this] { common::guarded(m_session.dialogs(), [&] { reload(); }); });
    connect(ui->btnEtiquetas, &QPushButton::clicked, this, [this] {
        common::guarded(m_session.dialogs(),
                        [&] { m_session.dialogs().preview(LabelService(m_session).job(m_codigoInt)); });
    });
    // The filter catches leaving the code box and Enter pressed in it.
    ui->edCodigo->installEventFilter(this);

    bindKey(Qt::Key_F3, ui->btnCaixa);
    bindKey(Qt::Key_F5, ui->btnNovo);
    bindKey(Qt::Key_F6, ui->btnGravar);
    bindKey(Qt::Key_F7, ui->btnCancelar);
    bindKey(Qt::Key_F8, ui->btnExcluir);
    bindKey(Qt::Key_F9, ui->btnProtocolo);
    // F4 skips bindKey and the marking step, and leaves at once.
    connect(new QShortcut(QKeySequence(Qt::Key_F4), this), &QShortcut::activated, this, &FrmPedidos::sairSemMarcar);

    // Groups are filled first. Index -1 leaves no group selected, so porGrupo sees empty text
    // until one is chosen.
    common::guarded(m_session.dialogs(), [&] {
        const data::Rows groups = m_service.groups();
        for (int i = 0; i < groups.size(); ++i)
            ui->cbGrupo->addItem(groups.text(i, u"GRUPO"_qs));
        ui->cbGrupo->setCurrentIndex(-1);
        reload();
    });
    // cancelar runs last, so the screen opens with the code box disabled, Novo shown and Gravar
    // hidden.
    cancelar();
}

FrmPedidos::~FrmPedidos() = default;

// A function key presses its button only where the button could be pressed by hand
// (click() itself ignores a disabled one).
void FrmPedidos::bindKey(int key, QAbstractButton *button)
{
    connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, button, [button] {
        // Gravar and Novo swap places by hiding, so F5 and F6 press only the one on screen.
        if (button->isVisible())
            button->click();
    });
}

void FrmPedidos::reload()
{
    const QVariantMap r = m_service.requisition(m_codigoInt);
    ui->edCODIGO_INT->setText(m_codigoInt);
    for (const char *column : {"NOME", "IDADE", "SEXO", "C_CONV", "PAGO"})
        findChild<QLineEdit *>(u"ed"_qs + QString::fromLatin1(column))
            ->setText(data::Rows::textOf(r.value(QString::fromLatin1(column))));
    m_payment->show(r);
    // The selection is taken before the model reset and clamped afterwards. For example, row 5
    // selected with 5 rows left after a removal selects row 4, and no selection (-1) selects row
    // 0.
    const int current = ui->gridExames->currentIndex().row();
    m_model->setRows(m_service.exams(m_codigoInt));
    if (m_model->rowCount() > 0)
        ui->gridExames->selectRow(qBound(0, current, m_model->rowCount() - 1));
}

bool FrmPedidos::offerReopening()
{
    // An open requisition returns false so the caller goes on. A finalised one returns true even
    // when the user declines to reopen, so nothing is added either way.
    if (!OrderingService::isFinalised(m_service.requisition(m_codigoInt)))
        return false;
    if (m_session.dialogs().ask(OrderingService::reopenQuestion())) {
        m_service.reopen(m_codigoInt);
        reload();
    }
    return true;
}

void FrmPedidos::novoExame()
{
    common::guarded(m_session.dialogs(), [&] {
        if (offerReopening())
            return;
        // This opens the code box and swaps Novo for Gravar. Caixa stays disabled while an exam is
        // being typed.
        ui->edCodigo->setEnabled(true);
        ui->edCodigo->clear();
        ui->edDescricao->clear();
        ui->edPrazo->clear();
        ui->btnCaixa->setEnabled(false);
        ui->btnPegaExame->setEnabled(true);
        ui->btnGravar->show();
        ui->btnNovo->hide();
        ui->edCodigo->setFocus();
    });
}

void FrmPedidos::cancelar()
{
    // The blocker keeps the clearing from firing lookUp; m_lookedUp is cleared explicitly below.
    const QSignalBlocker quiet(ui->edCodigo);
    ui->edCodigo->clear();
    ui->edCodigo->setEnabled(false);
    ui->edDescricao->clear();
    ui->edPrazo->clear();
    m_lookedUp.clear();
    m_exam.clear();
    m_warnedCode.clear();
    ui->btnGravar->hide();
    ui->btnNovo->show();
    ui->btnCaixa->setEnabled(true);
    ui->btnPegaExame->setEnabled(false);
}

void FrmPedidos::lookUp(const QString &text)
{
    const QString code = text.trimmed();
    // The same trimmed code skips a second service query. For example, adding a trailing space
    // queries nothing.
    if (code == m_lookedUp)
        return;
    m_lookedUp = code;
    m_exam.clear();
    if (!code.isEmpty())
        common::guarded(m_session.dialogs(), [&] { m_exam = m_service.orderable(code); });
    ui->edDescricao->setText(data::Rows::textOf(m_exam.value(u"NOME"_qs)));
    ui->edPrazo->setText(data::Rows::textOf(m_exam.value(u"PRAZO"_qs)));
}

void FrmPedidos::warnNotRegistered()
{
    // Leaving the box and then pressing "Gravar" tell of the same code once.
    const bool told = m_warnedCode == m_lookedUp;
    m_warnedCode = m_lookedUp;
    if (!told)
        m_session.dialogs().warn(OrderingService::notRegistered());
    ui->btnPegaExame->setFocus();
}

void FrmPedidos::leaveCode()
{
    lookUp(ui->edCodigo->text());
    // Only a non-empty code that found no exam warns.
    if (!m_lookedUp.isEmpty() && m_exam.isEmpty())
        warnNotRegistered();
}

bool FrmPedidos::eventFilter(QObject *watched, QEvent *event)
{
    // The box is enabled only between novoExame or pickExam and cancelar, so a disabled box
    // ignores focus and keys.
    if (watched == ui->edCodigo && ui->edCodigo->isEnabled()) {
        // A message box or another window taking the focus is not leaving the box.
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason
            && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            leaveCode();
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                gravar();
                // Returning true consumes Enter, so it does not also press the dialog's default
                // button.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmPedidos::gravar()
{
    const QString code = ui->edCodigo->text().trimmed();
    // Enter or F6 while Gravar is hidden does nothing, and neither does an empty code.
    if (!ui->btnGravar->isVisible() || code.isEmpty())
        return;
    // The description is refreshed before adding. The call is a no-op when the code was already
    // looked up.
    lookUp(code);
    common::guarded(m_session.dialogs(), [&] {
        const OrderingService::Added added = m_service.addExam(m_codigoInt, code);
        switch (added.status) {
        // The box stays open with the code so it can be corrected; the same code is warned about
        // once.
        case OrderingService::Added::Status::NotRegistered:
            warnNotRegistered();
            return;
        case OrderingService::Added::Status::Duplicate:
            // The code box closes before the warning so the entry is discarded.
            cancelar();
            m_session.dialogs().warn(OrderingService::duplicate(added.descricao));
            return;
        case OrderingService::Added::Status::Added:
            cancelar();
            reload();
            // The new exam is taken to be the last grid row, and its extra-data box opens when the
            // service asks for it.
            if (added.askAdditionalData)
                showAdditionalData(m_model->rowCount() - 1);
            ui->btnNovo->setFocus();
            return;
        }
    });
}

void FrmPedidos::porGrupo()
{
    const QString grupo = ui->cbGrupo->currentText();
    if (grupo.isEmpty())
        return;
    // A code typed for one exam is not thrown away by the group.
    const bool entryTyped = ui->edCodigo->isEnabled() && !ui->edCodigo->text().trimmed().isEmpty();
    common::guarded(m_session.dialogs(), [&] {
        // A closed account takes exams only after it is reopened, as with a single exam.
        if (!entryTyped && offerReopening())
            return;
        // Each duplicate comes back as a description and gets one warning. Any duplicate also
        // closes the code box.
        const QStringList duplicates = m_service.addGroup(m_codigoInt, grupo, !entryTyped);
        if (!duplicates.isEmpty())
            cancelar();
        for (const QString &descricao : duplicates)
            m_session.dialogs().warn(OrderingService::duplicate(descricao));
        reload();
    });
    // The combo is cleared after every attempt, including a refused reopening.
    ui->cbGrupo->setCurrentIndex(-1);
}

void FrmPedidos::excluir()
{
    const int row = ui->gridExames->currentIndex().row();
    if (row < 0)
        return;
    const data::Rows &rows = m_model->rows();
    const QString exam = rows.text(row, u"C_EXAME"_qs);
    // A No to the question leaves everything untouched.
    if (!m_session.dialogs().ask(OrderingService::removeQuestion(rows.text(row, u"DESCRICAO"_qs))))
        return;
    common::guarded(m_session.dialogs(), [&] {
        m_service.removeExam(m_codigoInt, exam);
        reload();
    });
}

void FrmPedidos::pickExam()
{
    ui->edCodigo->setEnabled(true);
    // The property is cleared first, so a choice from an earlier picker is not reused when this
    // one returns nothing.
    setProperty(kChosenExamProperty, QVariant());
    // Each variant has its own picker: FrmPegaExame, FrmPegaExameIncluir, FrmPegaExameEditar.
    const QString picker = u"FrmPegaExame"_qs + objectName().mid(QStringLiteral("FrmPedidos").size());
    if (!session::openScreen(m_session, picker, this))
        return;
    const QString chosen = property(kChosenExamProperty).toString();
    if (!chosen.isEmpty())
        ui->edCodigo->setText(chosen);
    ui->edCodigo->setFocus();
}

void FrmPedidos::showAdditionalData(int row)
{
    const data::Rows &rows = m_model->rows();
    if (row < 0 || row >= rows.size())
        return;
    bool support = false;
    // The box opens only for a row with "SIM" in at least one of these four columns.
    for (const char *lab : {"ALVARO", "DB", "CAMILO", "PARDINI"})
        support = support || rows.text(row, QString::fromLatin1(lab)) == u"SIM";
    if (!support)
        return;
    // The exam code is kept for saveAdditionalData, and hideAdditionalData clears it.
    m_additionalExam = rows.text(row, u"C_EXAME"_qs);
    for (const char *column : kAdditional)
        findChild<QLineEdit *>(u"ed"_qs + QString::fromLatin1(column))->setText(rows.text(row, QString::fromLatin1(column)));
    ui->boxAdicionais->show();
    ui->edPESO->setFocus();
}

void FrmPedidos::saveAdditionalData()
{
    QVariantMap values;
    for (const char *column : kAdditional)
        values.insert(QString::fromLatin1(column), findChild<QLineEdit *>(u"ed"_qs + QString::fromLatin1(column))->text());
    // The box closes and the grid reloads only on a true return. Otherwise the typed values stay
    // for correction.
    if (common::guarded(m_session.dialogs(), [&] { m_service.saveAdditionalData(m_codigoInt, m_additionalExam, values); })) {
        hideAdditionalData();
        common::guarded(m_session.dialogs(), [&] { reload(); });
    }
}

void FrmPedidos::hideAdditionalData()
{
    ui->boxAdicionais->hide();
    m_additionalExam.clear();
}

void FrmPedidos::toggleMaterialMark(const QString &exam)
{
    // FrmPedidosIncluir passes true; the other variants pass false.
    const bool clearingOnly = objectName() == u"FrmPedidosIncluir"_qs;
    common::guarded(m_session.dialogs(), [&] {
        m_service.toggleMaterialMark(m_codigoInt, exam, clearingOnly);
        reload();
    });
}

void FrmPedidos::sairSemMarcar()
{
    // The flag is cleared before reject, so done skips the marking.
    m_markOnLeaving = false;
    reject();
}

void FrmPedidos::done(int result)
{
    // accept, reject and the close icon all pass through done, so every exit except F4 marks the
    // requisition.
    if (m_markOnLeaving)
        common::guarded(m_session.dialogs(), [&] { m_service.markPendingOnLeaving(m_codigoInt); });
    QDialog::done(result);
}

} // namespace reception
