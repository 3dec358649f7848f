/*
 * Builds a catalog list dialog from a Setup. The Setup supplies the captions, and a
 * common::ListScreen is wired to the grid, the search box and the buttons, with callbacks that
 * open or remove a record by its ID. The dialog keeps the Setup because those callbacks call its
 * open and remove later. Optional buttons for actions named in the Setup are inserted next to
 * "Excluir"; each one opens its action through the session and then reloads the list.
 */
#include "catalog/ui/CatalogListScreen.h"

#include "ui_CatalogList.h"

#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPushButton>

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
    // Editar and Excluir both read the ID column of the row the list reports, so the Setup's
    // callbacks only ever receive IDs.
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
    // The stretch only works if the name is the second of the Setup's columns, as it is in both
    // screens shown.
    header->setSectionResizeMode(1, QHeaderView::Stretch); // the name takes what is left
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // Each button is inserted directly after Excluir, so the one added last (net) ends up nearest
    // to it and the receive button furthest away.
    if (!m_setup.cloudReceiveAction.isEmpty())
        addActionButton("btnDaNuvem", QStringLiteral("Da Novem"), m_setup.cloudReceiveAction);
    if (!m_setup.cloudSendAction.isEmpty())
        addActionButton("btnParaNuvem", QStringLiteral("Para Nuvem"), m_setup.cloudSendAction);
    if (!m_setup.netAction.isEmpty())
        addActionButton("btnAtualizarNet", QStringLiteral("Atualizar Net"), m_setup.netAction);
}

// A button beside "Excluir" opening another subsystem's action by name; the list is read
// again afterwards.
void CatalogListScreen::addActionButton(const char *objectName, const QString &caption, const QString &action)
{
    auto *net = new QPushButton(caption, this);
    net->setObjectName(QString::fromLatin1(objectName));
    net->setAutoDefault(false);
    // Searches the layout tree depth first for the box layout that holds Excluir; if none is
    // found, the button is created but is not placed in any layout.
    const std::function<QBoxLayout *(QLayout *)> holder = [&](QLayout *layout) -> QBoxLayout * {
        for (int i = 0; layout && i < layout->count(); ++i) {
            if (layout->itemAt(i)->widget() == ui->btnExcluir)
                return qobject_cast<QBoxLayout *>(layout);
            if (QBoxLayout *inner = holder(layout->itemAt(i)->layout()))
                return inner;
        }
        return nullptr;
    };
    if (QBoxLayout *row = holder(layout()))
        row->insertWidget(row->indexOf(ui->btnExcluir) + 1, net);
    connect(net, &QPushButton::clicked, this, [this, action] {
        session::openScreen(m_session, action, this);
        // The list is reloaded once openScreen returns, so any rows the action changed appear in
        // the list.
        m_list->reload();
    });
}

CatalogListScreen::~CatalogListScreen() = default;

// The list is read again afterwards (the component does it) and the search starts over.
void CatalogListScreen::openForm(int id)
{
    m_setup.open(id);
    ui->edBusca->clear();
}

} // namespace catalog
