#include "catalog/ui/CatalogListScreen.h"

#include "ui_CatalogList.h"

#include "session/Session.h"

#include <QHeaderView>

namespace catalog {

CatalogListScreen::CatalogListScreen(Session &session, Setup setup, QWidget *parent)
    : QDialog(parent), m_session(session), ui(std::make_unique<Ui::CatalogList>()), m_setup(std::move(setup))
{
    ui->setupUi(this);
    setObjectName(m_setup.name);
    setWindowTitle(m_setup.caption);
    ui->lblCabecalho->setText(m_setup.caption);
    ui->lblBusca->setText(m_setup.searchLabel);
    ui->btnNovo->setText(m_setup.novoText);
    ui->btnNovo->setToolTip(m_setup.novoText);

    common::ListScreen::Config config;
    config.columns = m_setup.columns;
    config.nameColumn = m_setup.nameColumn;
    config.readAll = m_setup.readAll;
    config.novo = [this] { openForm(0); };
    config.editar = [this](int row) { openForm(m_list->rows().value(row, QStringLiteral("ID")).toInt()); };
    config.deleteQuestion = m_setup.deleteQuestion;
    config.excluir = [this](int row) { m_setup.remove(m_list->rows().value(row, QStringLiteral("ID")).toInt()); };
    m_list = new common::ListScreen(session.dialogs(), std::move(config),
                                    {.grid = ui->grid,
                                     .search = ui->edBusca,
                                     .novo = ui->btnNovo,
                                     .editar = ui->btnEditar,
                                     .excluir = ui->btnExcluir},
                                    this);
    QHeaderView *header = ui->grid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch); // the name takes what is left
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

CatalogListScreen::~CatalogListScreen() = default;

// The list is read again afterwards (the component does it) and the search starts over.
void CatalogListScreen::openForm(int id)
{
    m_setup.open(id);
    ui->edBusca->clear();
}

} // namespace catalog
