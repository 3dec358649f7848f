#include "catalog/ui/FrmPegaExame.h"

#include "ui_FrmPegaExame.h"

#include "catalog/ExamStore.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/ListScreen.h"
#include "common/ui/PickerKeys.h"
#include "session/Session.h"

#include <QHeaderView>

namespace catalog {

FrmPegaExame::FrmPegaExame(session::Session &session, const QString &variant, Choose choose, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmPegaExame>()), m_session(session), m_choose(std::move(choose))
{
    ui->setupUi(this);
    setObjectName(variant);
    common::ListScreen::Config config;
    config.columns = {{QStringLiteral("C_EXAME"), QStringLiteral("CÓDIGO")},
                      {QStringLiteral("NOME"), QStringLiteral("NOME")},
                      {QStringLiteral("C_SECAO"), QStringLiteral("SEÇÃO")},
                      {QStringLiteral("VOLUME"), QStringLiteral("VOLUME")},
                      {QStringLiteral("JEJUM"), QStringLiteral("JEJUM")},
                      {QStringLiteral("MATERIAL"), QStringLiteral("MATERIAL")}};
    config.nameColumn = QStringLiteral("NOME");
    config.readAll = [this](const QString &column, bool descending) {
        ExamStore store(m_session.db());
        // A title click shows every exam, active or not, in that column's order.
        return column.isEmpty() ? store.listActive() : store.list(column, descending);
    };
    config.editar = [this](int row) { this->choose(row); };
    m_list = new common::ListScreen(session.dialogs(), std::move(config),
                                    {.grid = ui->gridExames, .search = ui->edPesquisa}, this);
    // The instructions take what the other columns leave.
    ui->gridExames->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->gridExames->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    // Headings at the left of their column: centred over the wide instructions column,
    // its heading would sit out of sight.
    ui->gridExames->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The keyboard of every picker: Enter in the search box chooses, the arrows move.
    new common::PickerKeys(ui->gridExames, {ui->edPesquisa}, [this] { this->choose(m_list->currentRow()); }, this);
    connect(ui->btnSair, &QPushButton::clicked, this, &FrmPegaExame::leave);
}

FrmPegaExame::~FrmPegaExame() = default;

void FrmPegaExame::choose(int row)
{
    if (row < 0)
        return;
    const data::Rows exams = m_list->rows();
    if (m_choose && !common::guarded(m_session.dialogs(), [&] { m_choose(exams, row); }))
        return;
    m_chosen = exams.text(row, QStringLiteral("C_EXAME"));
    ui->edPesquisa->clear();
    accept();
}

void FrmPegaExame::leave()
{
    ui->edPesquisa->clear();
    reject();
}

} // namespace catalog
