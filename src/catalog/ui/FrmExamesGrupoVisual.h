#pragma once

#include <QDialog>

#include <memory>

namespace Ui { class FrmExamesGrupoVisual; }
namespace common { class ListScreen; }
namespace session { class Session; }

namespace catalog {

// "GRUPO DE EXAMES": the list of exam groups, searched by description, with the
// "Grupo Novo" panel that creates one.
class FrmExamesGrupoVisual : public QDialog
{
    Q_OBJECT
public:
    explicit FrmExamesGrupoVisual(session::Session &session, QWidget *parent = nullptr);
    ~FrmExamesGrupoVisual() override;

private:
    void showNewPanel();
    void createGroup();

    std::unique_ptr<Ui::FrmExamesGrupoVisual> ui;
    session::Session &m_session;
    common::ListScreen *m_list;
};

} // namespace catalog
