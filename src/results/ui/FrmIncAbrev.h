#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;
class RowsModel;
namespace session { class Session; }

namespace results {

// "Abreviatura": the register of each exam's fixed answers. "Novo" opens a new record
// (only "Gravar" and "Cancelar" then), "Gravar" stores it, "Excluir" removes the selected
// one after asking.
class FrmIncAbrev : public QDialog
{
    Q_OBJECT
public:
    explicit FrmIncAbrev(session::Session &session, QWidget *parent = nullptr);

    void startNew();
    void save();
    void cancel();
    void removeSelected();

private:
    void load();
    void clearFields();
    void setEditing(bool editing);
    void move(int step);

    session::Session &m_session;
    RowsModel *m_model;
    QTableView *m_grid;
    QLineEdit *m_exam;
    QLineEdit *m_abbreviation;
    QLineEdit *m_text;
    QList<QPushButton *> m_browse; // enabled only outside a new record
    QPushButton *m_save;
    QPushButton *m_cancel;
};

} // namespace results
