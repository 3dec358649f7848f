#pragma once

#include <QDialog>

#include <memory>

namespace Ui { class Frmlaudos; }
namespace session { class Session; }

namespace catalog {

class ReportLinesModel;

// "CONFIGURAR LAUDO": the report lines of one exam edited in place (each line saved when
// the cursor leaves it), its standard observation and the printout of the lines. One
// screen for the three places it opens from: its object name is the variant's
// ("Frmlaudos" from the exam form, "Frmlaudos2" from the exam list, "Frmlaudos3" from
// the support-laboratory codes); each hands it the exam it works on.
class Frmlaudos : public QDialog
{
    Q_OBJECT
public:
    Frmlaudos(session::Session &session, const QString &variant, const QString &exam, QWidget *parent = nullptr);
    ~Frmlaudos() override;

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reload();
    bool saveLine(int row);
    bool savePending();
    void addLine();
    void removeLine();
    void saveObservation();
    void print();

    std::unique_ptr<Ui::Frmlaudos> ui;
    session::Session &m_session;
    QString m_exam;
    ReportLinesModel *m_model;
};

} // namespace catalog
