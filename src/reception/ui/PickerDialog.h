#pragma once

#include "common/ui/RowsModel.h"
#include "data/PageQuery.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui { class PickerDialog; }
namespace common { class ListScreen; }
namespace session { class Session; }

namespace reception {

// The pickers' common pattern: a header, a search box (and a second one where a list
// searches two columns), a hint and a grid; a double click or Enter in the grid chooses
// the row and closes; a title click orders by that column; "Sair" closes without choosing.
class PickerDialog : public QDialog
{
    Q_OBJECT
public:
    struct Setup
    {
        QString header;
        QString searchCaption;
        QString searchColumn;
        QString secondCaption; // empty: no second search box
        QString secondColumn;
        QString hint;
        QList<RowsModel::Column> columns;
        std::function<data::Rows(const QString &orderColumn, bool descending)> readAll;
        std::function<data::PageQuery()> pageQuery; // a list read by pages instead
        bool extras = false; // "Prazo para retorno", "Incluir", "Sem Cadastro"
    };

    PickerDialog(session::Session &session, const QString &variant, Setup setup, QWidget *parent = nullptr);
    ~PickerDialog() override;

    // The chosen row's values; empty when closed without choosing.
    const QVariantMap &chosen() const { return m_chosen; }
    QString chosenText(const QString &column) const { return m_chosen.value(column).toString(); }
    // The row was chosen with Enter rather than a double click.
    bool chosenByEnter() const { return m_byEnter; }

protected:
    // What choosing a row does; by default it is kept and the picker closes.
    virtual void choose(const QVariantMap &row);
    void keep(const QVariantMap &row);

    std::unique_ptr<Ui::PickerDialog> ui;
    session::Session &m_session;
    common::ListScreen *m_list;

private:
    void chooseCurrent();
    QVariantMap m_chosen;
    bool m_byEnter = false;
};

} // namespace reception
