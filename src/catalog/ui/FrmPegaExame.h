#pragma once

#include "data/Rows.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui { class FrmPegaExame; }
namespace common { class ListScreen; }
namespace session { class Session; }

namespace catalog {

// The exam picker ("T A B E L A  D E   E X A M E S") of every screen that picks an exam.
// The variants differ only in what choosing does, so one class serves them all: its
// object name is the variant's ("FrmPegaExame", "FrmPegaExameIncluir",
// "FrmPegaExameEditar", "FrmPegaExame1", "FrmPegaExame2") and the caller says what to do
// with the exam chosen. Lists the active exams by code; a title click lists every exam.
class FrmPegaExame : public QDialog
{
    Q_OBJECT
public:
    // The chosen exam's row (all columns of EXAME).
    using Choose = std::function<void(const data::Rows &exams, int row)>;

    FrmPegaExame(session::Session &session, const QString &variant, Choose choose, QWidget *parent = nullptr);
    ~FrmPegaExame() override;

    // The code of the exam chosen; empty when the picker was closed without choosing.
    QString chosenCode() const { return m_chosen; }

private:
    void choose(int row);
    void leave();

    std::unique_ptr<Ui::FrmPegaExame> ui;
    session::Session &m_session;
    Choose m_choose;
    common::ListScreen *m_list;
    QString m_chosen;
};

} // namespace catalog
