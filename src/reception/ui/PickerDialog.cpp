#include "reception/ui/PickerDialog.h"

#include "ui_PickerDialog.h"

#include "common/ui/ListScreen.h"
#include "session/Session.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace reception {

PickerDialog::PickerDialog(session::Session &session, const QString &variant, Setup setup, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::PickerDialog>()), m_session(session)
{
    ui->setupUi(this);
    setObjectName(variant);
    setWindowTitle(setup.header);
    ui->lblCabecalho->setText(setup.header);
    ui->lblBusca->setText(setup.searchCaption);
    ui->lblDica->setText(setup.hint);
    ui->lblDica->setVisible(!setup.hint.isEmpty());
    const bool second = !setup.secondCaption.isEmpty();
    ui->lblBusca2->setText(setup.secondCaption);
    ui->lblBusca2->setVisible(second);
    ui->edBusca2->setVisible(second);
    for (QWidget *w : {static_cast<QWidget *>(ui->lblPrazo), static_cast<QWidget *>(ui->edPrazo),
                       static_cast<QWidget *>(ui->lblMeses), static_cast<QWidget *>(ui->btnIncluir),
                       static_cast<QWidget *>(ui->btnSemCadastro)})
        w->setVisible(setup.extras);

    common::ListScreen::Config config;
    config.columns = setup.columns;
    config.nameColumn = setup.searchColumn;
    config.readAll = setup.readAll;
    config.pageQuery = setup.pageQuery;
    config.database = [this]() -> data::Executor & { return m_session.db(); };
    config.editar = [this](int) {
        m_byEnter = false;
        chooseCurrent();
    };
    m_list = new common::ListScreen(session.dialogs(), std::move(config), {.grid = ui->grid, .search = ui->edBusca},
                                    this);
    if (second) {
        // The second box searches its own column by the same rule.
        const QString column = setup.secondColumn;
        connect(ui->edBusca2, &QLineEdit::textEdited, this, [this, column](const QString &text) {
            if (text.isEmpty())
                return;
            const data::Rows &rows = m_list->rows();
            for (int i = 0; i < rows.size(); ++i)
                if (rows.text(i, column).startsWith(text, Qt::CaseSensitive)) {
                    ui->grid->selectRow(i);
                    return;
                }
        });
    }
    ui->grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->grid->horizontalHeader()->setStretchLastSection(true);
    ui->grid->installEventFilter(this);
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::finished, ui->edBusca, &QLineEdit::clear);
}

PickerDialog::~PickerDialog() = default;

bool PickerDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_byEnter = true;
            chooseCurrent();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PickerDialog::chooseCurrent()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    QVariantMap values;
    const data::Rows &rows = m_list->rows();
    for (int c = 0; c < rows.columnCount(); ++c)
        values.insert(rows.columns().at(c).toUpper(), rows.value(row, c));
    choose(values);
}

void PickerDialog::keep(const QVariantMap &row)
{
    m_chosen = row;
}

void PickerDialog::choose(const QVariantMap &row)
{
    keep(row);
    accept();
}

} // namespace reception
