#pragma once

#include "results/WorkMapService.h"

#include <QDialog>

#include <memory>

class RowsModel;
namespace Ui { class FrmMapa; }
namespace session { class Session; }

namespace results {

// "RELATÓRIO DO DIA": the bench sheets of one date. The day's requisitions are listed as
// soon as a whole date is typed, a click shows one requisition's exams, and each of the
// nine buttons previews its map; the pending map and the section map ask for their own
// choices in a panel first.
class FrmMapa : public QDialog
{
    Q_OBJECT
public:
    explicit FrmMapa(session::Session &session, QWidget *parent = nullptr);
    ~FrmMapa() override;

    // The section the section map printed last; "Por Exame" keeps to it from then on.
    const QString &chosenSection() const { return m_section; }

private:
    void reloadDay();
    void showExams();
    void print(WorkMapService::Map map);
    void openSections();
    QString selectedCode() const;

    std::unique_ptr<Ui::FrmMapa> ui;
    session::Session &m_session;
    RowsModel *m_day;
    RowsModel *m_exams;
    QString m_section;
};

} // namespace results
