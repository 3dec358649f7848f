#pragma once

#include "shell/PostStore.h"

#include <QDialog>

#include <memory>

class RowsModel;
namespace Ui { class FrmPosto; }

namespace shell {

class Session;

// "P O S T O S": the collection posts, one record at a time under the list.
class FrmPosto : public QDialog
{
    Q_OBJECT
public:
    explicit FrmPosto(Session &session, QWidget *parent = nullptr);
    ~FrmPosto() override;

private:
    void reload(int selectId = 0);
    int rowOf(int id) const; // -1 when no post of the list has that ID
    int idAt(int row) const; // 0 outside the list
    void showRecord();
    void readRecord();
    bool postPending();
    bool post();
    void goTo(int row);
    void newRecord();
    void saveRecord();
    void cancelEdit();
    void deleteRecord();
    void setNavigationEnabled(bool enabled);

    std::unique_ptr<Ui::FrmPosto> ui;
    Session &m_session;
    PostStore m_store;
    RowsModel *m_model;
    data::Rows m_rows;
    PostRecord m_current;
    int m_index = -1; // row of m_current in the list; -1 for a new post
    bool m_editing = false;
    bool m_loading = false;
};

} // namespace shell
