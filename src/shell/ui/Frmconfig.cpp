/*
 * Edits the laboratory's settings record and its list of signature pictures. Each settings column
 * maps to a control named by a prefix plus the column name, so load and readValues walk
 * LaboratoryStore::editableColumns() and fill or read whichever control exists. "Gravar" writes
 * them all back. The logo path and the signatures are stored as soon as a readable picture is
 * chosen, without waiting for "Gravar". Signatures sit in a RowsModel grid whose current row
 * drives the picture shown. The new-signature panel inserts a row on its first picture and updates
 * that same row afterwards, keeping its id in m_newSignature.
 */
#include "shell/ui/Frmconfig.h"

#include "ui_Frmconfig.h"

#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/FormFit.h"
#include "common/ui/RowsModel.h"
#include "common/ui/UpperCase.h"
#include "data/DbError.h"
#include "session/Session.h"
#include "shell/ui/FrmPosto.h"
#include "shell/ui/FrmRglab.h"
#include "shell/ui/MenuIcons.h"
#include "shell/ui/Pictures.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace shell {

namespace {

// The stored values of check-box columns. readValues always writes one of the two, but load checks
// only for "X", so any other stored value shows as unchecked.
const QString kChecked = QStringLiteral("X");
const QString kUnchecked = QStringLiteral(".");

} // namespace

Frmconfig::Frmconfig(Session &session, const QString &rootFolder, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::Frmconfig>()), m_session(session),
      m_laboratory(session.db()), m_signatures(session.db())
{
    ui->setupUi(this);
    // The standard folders are listed before load runs, and load appends a stored folder that is
    // not among them.
    ui->cbRELATORIOS->addItems(LaboratoryStore::standardTemplateFolders(rootFolder));
    for (QLineEdit *edit : {ui->edTITULO1, ui->edTITULO2, ui->edENDERECO, ui->edTELEFONE, ui->edLABNET,
                            ui->edCODNET, ui->edCNES, ui->edRESP1, ui->edRESP2, ui->edRESP3, ui->edRESP4,
                            ui->edRESP5, ui->edCRF1, ui->edCRF2, ui->edCRF3, ui->edCRF4, ui->edCRF5,
                            ui->edNovaDescricao})
        forceUpperCase(edit);
    // The backup path is upper-cased only when the store says paths are kept in upper case.
    if (LaboratoryStore::pathsInUpperCase())
        forceUpperCase(ui->edBACKUP);
    // Typing stops where the column ends, instead of the server refusing the value on "Gravar".
    common::guarded(m_session.dialogs(), [&] {
        // When the sizes cannot be read, guarded reports it and no length limit is set on the
        // controls.
        const QHash<QString, int> sizes = m_laboratory.columnSizes();
        common::limitToColumns(this, sizes, QStringLiteral("ed"));
        common::limitToColumns(this, sizes, QStringLiteral("cb"));
    });
    common::scrollTabPages(ui->tabs);

    // Two columns, the description and the active flag, with display headers.
    m_signatureModel = new RowsModel({{QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")},
                                      {QStringLiteral("ATIVO"), QStringLiteral("ATIVO")}},
                                     this);
    ui->gridAssinaturas->setModel(m_signatureModel);
    ui->gridAssinaturas->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->gridAssinaturas->setSelectionMode(QAbstractItemView::SingleSelection);
    // With editing off, a double click does not open a cell editor and is left free to activate
    // the signature.
    ui->gridAssinaturas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->gridAssinaturas->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    ui->gridAssinaturas->verticalHeader()->hide();
    ui->gridResp->setColumnStretch(1, 3);
    ui->gridResp->setColumnStretch(2, 1);
    ui->gridDados->setAlignment(ui->lblFrase, Qt::AlignTop);
    ui->btnFecharNova->setIcon(MenuIcons::icon(QStringLiteral("Fechar")));
    // The new-signature panel stays hidden until "Nova" is clicked.
    ui->pnlNovaAssinatura->hide();

    // All three "Gravar" buttons run the same save of every column.
    for (QPushButton *gravar : {ui->btnGravar1, ui->btnGravar2, ui->btnGravar3})
        connect(gravar, &QPushButton::clicked, this, &Frmconfig::save);
    connect(ui->btnLogomarca, &QPushButton::clicked, this, &Frmconfig::chooseLogo);
    // Both sub-dialogs are modal and live only for the duration of exec().
    connect(ui->btnPostos, &QPushButton::clicked, this, [this] { FrmPosto(m_session, this).exec(); });
    connect(ui->btnRglab, &QPushButton::clicked, this, [this] { FrmRglab(m_session, this).exec(); });
    // A click or the arrow keys: the picture follows the current signature.
    connect(ui->gridAssinaturas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // The current index is invalid when the model is reset or emptied, and then no
                // picture is loaded.
                if (current.isValid())
                    showSignature(current.row());
            });
    connect(ui->gridAssinaturas, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { activateSignature(index.row()); });
    connect(ui->btnAssinatura, &QPushButton::clicked, this, &Frmconfig::chooseSignatureFile);
    connect(ui->btnNovaAssinatura, &QPushButton::clicked, this, &Frmconfig::newSignature);
    connect(ui->btnNovaArquivo, &QPushButton::clicked, this, &Frmconfig::chooseNewSignatureFile);
    connect(ui->btnFecharNova, &QToolButton::clicked, this, &Frmconfig::closeNewSignature);
    connect(ui->btnExcluirAssinatura, &QPushButton::clicked, this, &Frmconfig::deleteSignature);
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::reject);

    load();
}

Frmconfig::~Frmconfig() = default;

void Frmconfig::showPicture(QLabel *label, const QString &path)
{
    // The helper returns an empty text when the picture loads, otherwise the problem to report.
    const QString problem = shell::showPicture(label, path);
    if (!problem.isEmpty())
        m_session.dialogs().error(problem);
}

// A picked file is stored only when it reads as a picture: a stored path that cannot be
// read would bring its message back at every opening of this screen.
bool Frmconfig::readablePicture(const QString &file)
{
    const QString problem = Picture::read(file).problem;
    if (!problem.isEmpty())
        m_session.dialogs().error(problem);
    return problem.isEmpty();
}

// Every edited column has a control named after it: "ed" line edits, "cb" combo boxes,
// "ck" check boxes ("X"/"."), "mm" the multi-line text.
void Frmconfig::load()
{
    QVariantMap record;
    common::guarded(m_session.dialogs(), [&] { record = m_laboratory.load(); });
    for (const QString &column : LaboratoryStore::editableColumns()) {
        // A column missing from the record gives an empty string, which clears the control.
        const QString value = record.value(column).toString();
        if (auto *edit = findChild<QLineEdit *>(QStringLiteral("ed") + column)) {
            edit->setText(value);
        } else if (auto *combo = findChild<QComboBox *>(QStringLiteral("cb") + column)) {
            // A stored value that is not in the list is appended, so it can be shown and saved
            // back unchanged.
            if (combo->findText(value) < 0)
                combo->addItem(value);
            combo->setCurrentText(value);
        } else if (auto *check = findChild<QCheckBox *>(QStringLiteral("ck") + column)) {
            check->setChecked(value == kChecked);
        } else if (auto *memo = findChild<QPlainTextEdit *>(QStringLiteral("mm") + column)) {
            memo->setPlainText(value);
        }
    }
    // The logo path has no control of its own. It is kept here, and readValues puts it back into
    // the record.
    m_logo = record.value(QStringLiteral("LOGOMARCA")).toString();
    ui->tabs->setCurrentIndex(0);
    // The logo shows unless the stored flag is exactly "."; an empty or missing flag counts as in
    // use.
    if (record.value(QStringLiteral("USAR_LOGOMARCA")).toString() != kUnchecked)
        showLogo();
    reloadSignatures();
}

QVariantMap Frmconfig::readValues() const
{
    QVariantMap values;
    for (const QString &column : LaboratoryStore::editableColumns()) {
        if (auto *edit = findChild<QLineEdit *>(QStringLiteral("ed") + column))
            values.insert(column, edit->text().trimmed());
        else if (auto *combo = findChild<QComboBox *>(QStringLiteral("cb") + column))
            values.insert(column, combo->currentText().trimmed());
        else if (auto *check = findChild<QCheckBox *>(QStringLiteral("ck") + column))
            values.insert(column, check->isChecked() ? kChecked : kUnchecked);
        else if (auto *memo = findChild<QPlainTextEdit *>(QStringLiteral("mm") + column))
            values.insert(column, memo->toPlainText());
    }
    values.insert(QStringLiteral("LOGOMARCA"), m_logo);
    return values;
}

void Frmconfig::save()
{
    // When the write fails, guarded reports it and the form keeps what was typed.
    if (!common::guarded(m_session.dialogs(), [&] { m_laboratory.save(readValues()); }))
        return;
    // This runs after the write, so the path just saved stays stored; only the screen and m_logo
    // are cleared, and the next save would write the empty path.
    if (!ui->ckUSAR_LOGOMARCA->isChecked()) {
        m_logo.clear();
        ui->imgLogomarca->clear();
    }
    m_session.dialogs().inform(QStringLiteral("Dados gravados com sucesso!"));
}

void Frmconfig::chooseLogo()
{
    // The current logo path is offered as the starting file.
    const QString file = m_session.dialogs().chooseOpenFile(QStringLiteral("Logomarca"), pictureFilter(), m_logo);
    if (file.isEmpty() || !readablePicture(file))
        return;
    // The whole form, with the new logo path, goes to setLogo, and its result becomes m_logo.
    QVariantMap values = readValues();
    values.insert(QStringLiteral("LOGOMARCA"), file);
    if (!common::guarded(m_session.dialogs(), [&] { m_logo = m_laboratory.setLogo(values); }))
        return;
    showLogo();
}

void Frmconfig::showLogo()
{
    showPicture(ui->imgLogomarca, m_logo);
}

void Frmconfig::reloadSignatures(int selectId)
{
    // When the list cannot be read, the grid is emptied rather than left with stale rows.
    if (!common::guarded(m_session.dialogs(), [&] { m_signatureModel->setRows(m_signatures.list()); }))
        m_signatureModel->setRows(data::Rows());
    const data::Rows &rows = m_signatureModel->rows();
    // The first row is selected by default, and a row whose ID equals selectId overrides it. For
    // example, after activating id 7, the row with ID 7 is reselected; an id not found, such as 0,
    // falls back to row 0.
    int select = rows.isEmpty() ? -1 : 0;
    for (int i = 0; i < rows.size(); ++i)
        if (rows.value(i, QStringLiteral("ID")).toInt() == selectId)
            select = i;
    // Selecting the row shows its picture.
    if (select >= 0)
        ui->gridAssinaturas->selectRow(select);
    else
        ui->imgAssinatura->clear();
}

int Frmconfig::currentSignature() const
{
    const QModelIndex index = ui->gridAssinaturas->currentIndex();
    // Returns -1 when no row is current; callers then do nothing.
    return index.isValid() ? index.row() : -1;
}

void Frmconfig::showSignature(int row)
{
    // The picture shown is the file path held in the row's ARQUIVO column.
    showPicture(ui->imgAssinatura, m_signatureModel->rows().text(row, QStringLiteral("ARQUIVO")));
}

// A double click makes the signature the only active one.
void Frmconfig::activateSignature(int row)
{
    // The id is taken from the clicked row, not from the current one.
    const int id = m_signatureModel->rows().value(row, QStringLiteral("ID")).toInt();
    if (!common::guarded(m_session.dialogs(), [&] { m_signatures.activate(id); }))
        return;
    // Reloads so every row shows its new ATIVO value, with the activated row still selected.
    reloadSignatures(id);
}

void Frmconfig::chooseSignatureFile()
{
    const int row = currentSignature();
    if (row < 0)
        return;
    const data::Rows &rows = m_signatureModel->rows();
    // The id is read before the file dialog opens, so it refers to the row that was current when
    // the button was clicked.
    const int id = rows.value(row, QStringLiteral("ID")).toInt();
    const QString file = m_session.dialogs().chooseOpenFile(QStringLiteral("Assinatura"), pictureFilter(),
                                                           rows.text(row, QStringLiteral("ARQUIVO")));
    if (file.isEmpty() || !readablePicture(file))
        return;
    if (!common::guarded(m_session.dialogs(), [&] { m_signatures.setFile(id, file); }))
        return;
    reloadSignatures(id);
}

void Frmconfig::newSignature()
{
    // Zero means the new signature is not stored yet.
    m_newSignature = 0;
    m_newSignatureFile.clear();
    // The default description is selected, so the first keystroke replaces it.
    ui->edNovaDescricao->setText(QStringLiteral("NOVA ASSINATURA"));
    ui->imgNovaAssinatura->clear();
    ui->pnlNovaAssinatura->show();
    ui->edNovaDescricao->setFocus();
    ui->edNovaDescricao->selectAll();
}

// The new signature is posted once it has its picture.
void Frmconfig::chooseNewSignatureFile()
{
    // A new signature has no earlier file to start from.
    const QString file = m_session.dialogs().chooseOpenFile(QStringLiteral("Assinatura"), pictureFilter(), {});
    if (file.isEmpty() || !readablePicture(file))
        return;
    const QString descricao = ui->edNovaDescricao->text().trimmed();
    if (!common::guarded(m_session.dialogs(), [&] {
        // The first readable picture adds the row and keeps its id. Each later pick updates that
        // same row instead of adding another.
        if (m_newSignature == 0)
            m_newSignature = m_signatures.add(descricao, file, m_session.lab(QStringLiteral("CODNET")));
        else
            m_signatures.update(m_newSignature, descricao, file);
    }))
        return;
    // Kept so closing the panel can write the final description together with the chosen file.
    m_newSignatureFile = file;
    showPicture(ui->imgNovaAssinatura, file);
}

// A name typed after the picture was chosen is kept too.
void Frmconfig::closeNewSignature()
{
    // Closing before any picture was chosen stores nothing.
    if (m_newSignature != 0) {
        if (!common::guarded(m_session.dialogs(), [&] { m_signatures.update(m_newSignature, ui->edNovaDescricao->text().trimmed(), m_newSignatureFile); }))
            return;
    }
    // Selects the new row. With id 0 nothing matches, and the first row is selected instead.
    reloadSignatures(m_newSignature);
    ui->pnlNovaAssinatura->hide();
}

void Frmconfig::deleteSignature()
{
    const int row = currentSignature();
    if (row < 0)
        return;
    const data::Rows &rows = m_signatureModel->rows();
    const QString descricao = rows.text(row, QStringLiteral("DESCRICAO"));
    // The description is copied into the question before the row is removed, so the message after
    // deletion can still name it.
    if (!m_session.dialogs().ask(QStringLiteral("Deseja excluir o exame ") + descricao + QStringLiteral(" ?")))
        return;
    if (!common::guarded(m_session.dialogs(), [&] { m_signatures.remove(rows.value(row, QStringLiteral("ID")).toInt()); }))
        return;
    m_session.dialogs().inform(QStringLiteral("Excluido ") + descricao + QStringLiteral(" com sucesso!"));
    // With no id to keep, the first remaining row is selected, or the picture is cleared when none
    // remain.
    reloadSignatures();
}

} // namespace shell
