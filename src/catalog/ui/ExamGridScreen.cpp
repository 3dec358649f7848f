/*
 * Builds the shared exam-grid dialog: a common::ListScreen over the ExamSettingsService list,
 * searched by name or by code, with an upper-casing delegate on the grid. The "Código" box sets
 * both the search mode and the argument of the service's list call, and the two boxes act as a
 * single choice. When the setup names editable columns, changed cells are written back through the
 * service's update by row ID. Closing waits until pending edits are committed.
 */
#include "catalog/ui/ExamGridScreen.h"

#include "ui_ExamGrid.h"

#include "common/ui/UpperCase.h"
#include "session/Session.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace catalog {

using namespace Qt::StringLiterals;

namespace {

// Cells typed into take upper case, as the exam form's boxes do: a tube or instrument code
// typed in lower case would match nothing.
class UpperCaseDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only text editors are forced to upper case; other editors, such as spin boxes for
        // numbers, are returned as created.
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            forceUpperCase(edit);
        return editor;
    }
};

} // namespace

ExamGridScreen::ExamGridScreen(Session &session, Setup setup, QWidget *parent)
    : QDialog(parent), m_session(session), m_service(session.db()), ui(std::make_unique<Ui::ExamGrid>())
{
    ui->setupUi(this);
    setObjectName(setup.name);
    setWindowTitle(setup.caption);
    ui->lblCabecalho->setText(setup.caption);

    common::ListScreen::Config config;
    config.columns = setup.columns;
    config.nameColumn = u"NOME"_s;
    config.codeColumn = u"C_EXAME"_s;
    config.readAll = [this](const QString &order, bool descending) {
        // The "Código" box is read on every reload, so a change of order takes effect on the next
        // read.
        return m_service.list(ui->chkCodigo->isChecked(), order, descending);
    };
    config.editar = setup.editar;
    config.editableColumns = setup.editableColumns;
    if (!setup.editableColumns.isEmpty())
        config.saveRow = [this](const data::Rows &rows, int row, const QStringList &changed) {
            QVariantMap values;
            for (const QString &column : changed)
                values.insert(column, rows.value(row, column));
            m_service.update(rows.value(row, u"ID"_s).toInt(), values);
        };
    m_list = new common::ListScreen(session.dialogs(), std::move(config),
                                    {.grid = ui->grid, .search = ui->edBusca, .byCode = ui->chkCodigo}, this);
    // The delegate is parented to the grid, so it is destroyed along with the grid.
    ui->grid->setItemDelegate(new UpperCaseDelegate(ui->grid));
    QHeaderView *header = ui->grid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The name takes what is left of the width, unless the columns need more than the
    // screen has: then it keeps its own width and the grid scrolls sideways.
    if (setup.columns.size() <= 8)
        header->setSectionResizeMode(1, QHeaderView::Stretch);

    connect(ui->chkCodigo, &QCheckBox::clicked, this, [this] { orderBy(true); });
    connect(ui->chkNome, &QCheckBox::clicked, this, [this] { orderBy(false); });
    connect(ui->btnSair, &QPushButton::clicked, this, &ExamGridScreen::reject);
}

ExamGridScreen::~ExamGridScreen() = default;

void ExamGridScreen::orderBy(bool byCode)
{
    // Both boxes are set in code, so exactly one stays ticked even when a click has just unticked
    // the box that was already on.
    ui->chkCodigo->setChecked(byCode);
    ui->chkNome->setChecked(!byCode);
    ui->edBusca->clear();
    m_list->resetOrder();
}

void ExamGridScreen::reject()
{
    // If commitEdits reports failure, the dialog stays open and keeps the unsaved values on
    // screen.
    if (m_list->commitEdits())
        QDialog::reject();
}

QHBoxLayout *ExamGridScreen::buttonRow() const
{
    return ui->botoes;
}

QVBoxLayout *ExamGridScreen::screenLayout() const
{
    return ui->outer;
}

} // namespace catalog
