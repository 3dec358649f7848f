#pragma once

#include <QDialog>

class QTableView;
class RowsModel;
namespace session { class Session; }

namespace results {

// The abbreviation picker of one exam ("FrmAbrev" from the requisition's screen,
// "FrmAbrevEx" from the two by-exam screens): Enter or a double click chooses the text
// the result line receives; the exit icon or Esc leaves without a choice.
class FrmAbrev : public QDialog
{
    Q_OBJECT
public:
    FrmAbrev(session::Session &session, const QString &exam, QWidget *parent = nullptr);

    static QString prompt()
    {
        return QStringLiteral("Selecione o tópico desejado usando o mouse e tecle \"ENTER\"");
    }
    // The chosen DESCRICAO; empty when the picker was left without a choice.
    const QString &chosen() const { return m_chosen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose();

    RowsModel *m_model;
    QTableView *m_grid;
    QString m_chosen;
};

} // namespace results
