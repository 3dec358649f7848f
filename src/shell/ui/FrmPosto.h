#pragma once

#include "shell/PostStore.h"

#include <QDialog>

#include <memory>

class RowsModel;
namespace Ui { class FrmPosto; }
namespace common { class RecordForm; }
namespace session { class Session; }

namespace shell {

using session::Session;

// "P O S T O S": the collection posts, one record at a time under the list.
class FrmPosto : public QDialog
{
    Q_OBJECT
public:
    explicit FrmPosto(Session &session, QWidget *parent = nullptr);
    ~FrmPosto() override;

public slots:
    // Leaving the screen follows the rule for leaving an unsaved post.
    void reject() override;

private:
    void reload();
    int rowOf(const QVariant &id) const; // -1 when no post of the list has that ID
    void showRow(int row);
    void readRecord();
    QVariant save();

    std::unique_ptr<Ui::FrmPosto> ui;
    Session &m_session;
    PostStore m_store;
    RowsModel *m_model;
    common::RecordForm *m_form;
    data::Rows m_rows;
    PostRecord m_current;
};

} // namespace shell
