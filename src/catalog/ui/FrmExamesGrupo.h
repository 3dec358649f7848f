#pragma once

#include <QDialog>

#include <memory>

namespace Ui { class FrmExamesGrupo; }
namespace common { class ListScreen; }
namespace session { class Session; }

namespace catalog {

// "GRUPO DE EXAMES": the exams of one group, in the order they were added; exams are
// added through the exam picker.
class FrmExamesGrupo : public QDialog
{
    Q_OBJECT
public:
    FrmExamesGrupo(session::Session &session, const QString &group, QWidget *parent = nullptr);
    ~FrmExamesGrupo() override;

private:
    void addExam();

    std::unique_ptr<Ui::FrmExamesGrupo> ui;
    session::Session &m_session;
    QString m_group;
    common::ListScreen *m_list;
};

} // namespace catalog
