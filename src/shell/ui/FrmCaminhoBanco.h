#pragma once

#include <QDialog>

#include <memory>

class Dialogs;
namespace Ui { class FrmCaminhoBanco; }

namespace shell {

class AppSettings;

// "Banco de dados": server and database file in the settings file. Saving ends the
// program so that the next start uses them; accepted() tells the caller to quit.
class FrmCaminhoBanco : public QDialog
{
    Q_OBJECT
public:
    FrmCaminhoBanco(const AppSettings &settings, Dialogs &dialogs, QWidget *parent = nullptr);
    ~FrmCaminhoBanco() override;

private:
    void save();

    std::unique_ptr<Ui::FrmCaminhoBanco> ui;
    const AppSettings &m_settings;
    Dialogs &m_dialogs;
};

} // namespace shell
