#pragma once

#include <QDialog>

#include <memory>

namespace Ui { class FrmLaudosLongos; }
namespace session { class Session; }

namespace catalog {

// "CADASTRO DE LAUDO LONGO": the long-report template of one exam (EXAME.LONGO), saved
// only by "Gravar o laudo longo".
class FrmLaudosLongos : public QDialog
{
    Q_OBJECT
public:
    FrmLaudosLongos(session::Session &session, const QString &exam, QWidget *parent = nullptr);
    ~FrmLaudosLongos() override;

private:
    void load();
    void save();

    std::unique_ptr<Ui::FrmLaudosLongos> ui;
    session::Session &m_session;
    QString m_exam;
};

} // namespace catalog
