/*
 * Dialog that lists the requisitions waiting for the analysers, in a four-column RowsModel, then
 * sends the work list and receives result files through InstrumentService. The list is loaded in
 * the constructor, again whenever the window becomes active, and both before and after a send, so
 * the decision to send uses a current count.
 */
#include "exchange/ui/FrmInterface.h"

#include "ui_FrmInterface.h"

#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/RowsModel.h"
#include "session/Session.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHeaderView>

namespace exchange {

FrmInterface::FrmInterface(session::Session &session, const QString &rootFolder, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmInterface>()), m_session(session),
      m_service(session, ExchangeFolders(rootFolder)),
      m_model(new RowsModel({{QStringLiteral("CODIGO_INT"), QStringLiteral("CÓDIGO")},
                             {QStringLiteral("NOME"), QStringLiteral("NOME")},
                             {QStringLiteral("D_CADASTRO"), QStringLiteral("DATA CADASTRO"), RowsModel::Column::Date},
                             {QStringLiteral("NO_MEDICO"), QStringLiteral("MÉDICO")}},
                            this))
{
    ui->setupUi(this);
    setWindowFlag(Qt::FramelessWindowHint);
    ui->edTexto->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ui->gridEspera->setModel(m_model);
    ui->gridEspera->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Section 1 is the NOME column. It stretches to fill the remaining width, while the other
    // columns fit their contents.
    ui->gridEspera->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(ui->btnEnviar, &QPushButton::clicked, this, &FrmInterface::send);
    connect(ui->btnReceber, &QPushButton::clicked, this, &FrmInterface::receive);
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::reject);
    reload();
}

FrmInterface::~FrmInterface() = default;

QString FrmInterface::text() const
{
    return ui->edTexto->toPlainText();
}

// The waiting list is read again each time the screen comes back to the front.
void FrmInterface::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // ActivationChange arrives both when the window gains focus and when it loses it;
    // isActiveWindow limits the reload to gaining focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        common::guarded(m_session.dialogs(), [this] { reload(); });
}

void FrmInterface::reload()
{
    m_model->setRows(m_service.waiting());
}

void FrmInterface::send()
{
    Dialogs &dialogs = m_session.dialogs();
    // If this reload fails, the model keeps its earlier rows, and the empty check below uses those
    // rows.
    common::guarded(dialogs, [this] { reload(); });
    if (m_model->rowCount() == 0) {
        dialogs.inform(InstrumentService::nothingWaiting());
        return;
    }
    if (!dialogs.ask(InstrumentService::sendQuestion()))
        return;
    common::guarded(dialogs, [&] {
        const WorkListOutcome out = m_service.sendWorkList();
        // The work-list text comes first, then each problem on its own line after a line break;
        // with no problems, only the text is shown.
        ui->edTexto->setPlainText(out.text + (out.problems.isEmpty() ? QString() : u'\n' + out.problems.join(u'\n')));
        reload();
        // Another workstation may have sent the last waiting requisitions meanwhile.
        dialogs.inform(out.requisitions > 0 ? InstrumentService::sent() : InstrumentService::nothingWaiting());
    });
}

void FrmInterface::receive()
{
    Dialogs &dialogs = m_session.dialogs();
    if (!dialogs.ask(InstrumentService::receiveQuestion()))
        return;
    // The log is cleared first, so a failing import does not leave the previous run's lines on
    // screen.
    ui->edTexto->clear();
    common::guarded(dialogs, [&] {
        const InstrumentImportOutcome out = m_service.receiveResults();
        ui->edTexto->setPlainText(out.log.join(u'\n'));
        // Files that failed are counted in a warning, and this warning comes before the general
        // completion message.
        if (out.failed > 0)
            dialogs.warn(QStringLiteral("%1 arquivo(s) não puderam ser importados e continuam na pasta; veja os motivos na tela.")
                             .arg(out.failed));
        dialogs.inform(InstrumentService::received());
    });
}

} // namespace exchange
