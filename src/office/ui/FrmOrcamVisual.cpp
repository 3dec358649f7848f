/*
 * Lists stored quotes through a common::ListScreen over a grid of name, date, money and user
 * columns, and routes its Novo, Editar and Excluir to this class. Each read of the list goes
 * through QuoteService: first dropNumberless, then list. Novo opens FrmOrcamento with -1 and
 * Editar opens it with the selected row's C_PACIENTE as the quote number. After either screen
 * closes, and after each delete, the list is reloaded so it shows what is stored.
 */
#include "office/ui/FrmOrcamVisual.h"

#include "office/ui/FrmOrcamento.h"
#include "office/ui/ScreenParts.h"

#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/FormFit.h"
#include "common/ui/ListScreen.h"
#include "session/Session.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace office {

FrmOrcamVisual::FrmOrcamVisual(session::Session &session, QWidget *parent)
    : QDialog(parent), m_session(session), m_service(session)
{
    setObjectName(QStringLiteral("FrmOrcamVisual"));
    auto *layout = new QVBoxLayout(this);
    addTitleBand(this, layout, QStringLiteral("O R Ç A M E N T O S"));

    // The search box is handed to ListScreen below, together with the grid and the three action
    // buttons.
    m_search = addSearchRow(this, layout, QStringLiteral("Nome Pac"), QStringLiteral("edNomePac"));

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("gridOrcamentos"));
    layout->addWidget(m_grid, 1);

    auto *buttons = new QHBoxLayout;
    QPushButton *novo = namedButton(QStringLiteral("Novo Orçamento"), QStringLiteral("btnNovo"), this);
    QPushButton *editar = namedButton(QStringLiteral("Editar"), QStringLiteral("btnEditar"), this);
    QPushButton *excluir = namedButton(QStringLiteral("Excluir"), QStringLiteral("btnExcluir"), this);
    QPushButton *sair = namedButton(QStringLiteral("Sair"), QStringLiteral("btnSair"), this);
    // Sair sits apart on the right, after the stretch, and is not given to ListScreen.
    for (QPushButton *b : {novo, editar, excluir})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(sair);
    layout->addLayout(buttons);

    using Column = RowsModel::Column;
    common::ListScreen::Config config;
    // Each column gives the row field, the heading and, where set, a display kind, so dates, money
    // and whole numbers are shown in their own format.
    config.columns = {{QStringLiteral("NOME"), QStringLiteral("NOME")},
                      {QStringLiteral("D_CADASTRO"), QStringLiteral("DATA E HORA"), Column::Date},
                      {QStringLiteral("PRECO"), QStringLiteral("PREÇO"), Column::Money},
                      {QStringLiteral("SINAL"), QStringLiteral("SINAL"), Column::Money},
                      {QStringLiteral("DESCONTO"), QStringLiteral("DESCONTO"), Column::Money},
                      {QStringLiteral("SALDO"), QStringLiteral("SALDO"), Column::Money},
                      {QStringLiteral("NO_USUARIO"), QStringLiteral("USUÁRIO")},
                      {QStringLiteral("ENTREGA"), QStringLiteral("PRAZO ENTREGA"), Column::Integer}};
    config.nameColumn = QStringLiteral("NOME");
    // Every read of the list first removes the headers a screen left without a number.
    config.pageQuery = [this] {
        m_service.dropNumberless();
        return m_service.list();
    };
    config.database = [this]() -> data::Executor & { return m_session.db(); };
    config.novo = [this] { openQuote(-1); };
    // The quote number to open is the row's C_PACIENTE value.
    config.editar = [this](int row) { openQuote(m_list->rows().value(row, QStringLiteral("C_PACIENTE")).toLongLong()); };
    config.excluir = [this](int row) { remove(row); };
    // The delete question names the quote by the row's NOME.
    config.deleteQuestion = [](const data::Rows &rows, int row) {
        return QuoteService::deleteQuestion(rows.text(row, QStringLiteral("NOME")));
    };
    // ListScreen gets the widgets by their role and calls back into config for reading, opening
    // and deleting.
    m_list = new common::ListScreen(session.dialogs(), std::move(config),
                                    {.grid = m_grid, .search = m_search, .novo = novo, .editar = editar, .excluir = excluir},
                                    this);
    // All columns fit their contents except column 0, NOME, which takes the spare width.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    connect(sair, &QPushButton::clicked, this, &QDialog::close);
    resize(1000, 560);
    common::growToScreen(this);
}

// Runs the quote screen modally, with -1 for a new quote. The list is reloaded afterwards whatever
// happened there, since FrmOrcamento stores header and exams through the service as it goes.
void FrmOrcamVisual::openQuote(qint64 number)
{
    FrmOrcamento quote(m_session, number, this);
    quote.exec();
    m_list->reload();
}

void FrmOrcamVisual::remove(int row)
{
    // The same C_PACIENTE value that Editar opens a quote by.
    const qint64 number = m_list->rows().value(row, QStringLiteral("C_PACIENTE")).toLongLong();
    // A failing delete is handled by guarded with the session's dialogs, and the list is reloaded
    // either way.
    common::guarded(m_session.dialogs(), [&] { m_service.remove(number); });
    m_list->reload();
}

} // namespace office
