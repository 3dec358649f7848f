/*
 * Edits where the program finds its database. The constructor shows the server and file from the
 * current settings, plus a note naming the reserve and working databases under the root folder.
 * The browse button replaces the file box with the chosen file. save() hands both boxes to
 * AppSettings, which either reports a problem or stores them, and the dialog is accepted only
 * after they are stored.
 */
#include "shell/ui/FrmCaminhoBanco.h"

#include "ui_FrmCaminhoBanco.h"

#include "common/Dialogs.h"
#include "common/Paths.h"
#include "shell/AppSettings.h"

#include <QDir>

namespace shell {

FrmCaminhoBanco::FrmCaminhoBanco(const AppSettings &settings, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmCaminhoBanco>()), m_settings(settings), m_dialogs(dialogs)
{
    ui->setupUi(this);
    const data::ConnectionSettings current = settings.connection();
    ui->edServidor->setText(current.host);
    ui->edBanco->setText(QDir::toNativeSeparators(current.database));
    const QString root = settings.rootFolder();
    // The reserve database is RESERVA.FDB inside the root folder; for example, root C:\Lab gives
    // C:\Lab\RESERVA.FDB with native separators.
    QString reserve = QDir::toNativeSeparators(QDir(root).filePath(QStringLiteral("RESERVA.FDB")));
    QString working = QDir::toNativeSeparators(common::defaultDatabasePath(root));
#ifdef Q_OS_WIN
    // Windows paths ignore letter case; the note shows them as the laboratory knows them.
    reserve = reserve.toUpper();
    working = working.toUpper();
#endif
    ui->lblObs->setText(QStringLiteral("Obs: Para o banco de dados reserva é %1\nPara o banco de dados de trabalho é %2")
                            .arg(reserve, working));
    connect(ui->btnProcurar, &QToolButton::clicked, this, [this] {
        // The chooser starts at the path currently in the box and offers only .fdb files.
        const QString file = m_dialogs.chooseOpenFile(QStringLiteral("Banco de dados"), QStringLiteral("*.fdb"),
                                                      ui->edBanco->text());
        // Cancelling the chooser returns an empty name, which leaves the current path untouched.
        if (!file.isEmpty())
            ui->edBanco->setText(QDir::toNativeSeparators(file));
    });
    connect(ui->btnSalvar, &QPushButton::clicked, this, &FrmCaminhoBanco::save);
}

FrmCaminhoBanco::~FrmCaminhoBanco() = default;

void FrmCaminhoBanco::save()
{
    QString problem;
    if (!m_settings.saveDatabaseLocation(ui->edServidor->text(), ui->edBanco->text(), &problem)) {
        // On failure the dialog stays open with the boxes as typed, so the user can correct them
        // and save again.
        m_dialogs.error(problem);
        return;
    }
    m_dialogs.inform(QStringLiteral("O sistema será finalizado para que as alterações sejam processadas!"));
    accept();
}

} // namespace shell
