#pragma once

#include <QDialog>

#include <memory>

namespace Ui { class FrmBackup; }

namespace session { class Session; }

namespace shell {

class AppSettings;
using session::Session;

// "Backup": asks the Firebird server for a backup of the database into the file the
// laboratory configuration names, showing the server's progress while it runs.
class FrmBackup : public QDialog
{
    Q_OBJECT
public:
    FrmBackup(Session &session, const AppSettings &settings, QWidget *parent = nullptr);
    ~FrmBackup() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void backup();

    std::unique_ptr<Ui::FrmBackup> ui;
    Session &m_session;
    const AppSettings &m_settings;
};

} // namespace shell
