#pragma once

#include "common/ui/ListScreen.h"

#include <QDialog>

#include <memory>

namespace Ui { class CatalogList; }
namespace session { class Session; }

namespace catalog {

using session::Session;

// A catalog list (plans, professionals, companies): the common list pattern, searched by
// name, whose "Novo" and "Editar" open the record's form and whose "Excluir" asks first.
// The screens differ only in the setup they pass.
class CatalogListScreen : public QDialog
{
    Q_OBJECT
public:
    struct Setup
    {
        QString name;        // the screen's documented name (its object name)
        QString caption;
        QString searchLabel; // "Convênio", "Profissional", "Empresa"
        QString novoText;    // "Novo convênio" ...
        QList<RowsModel::Column> columns;
        QString nameColumn = QStringLiteral("NOME");
        std::function<data::Rows(const QString &orderColumn, bool descending)> readAll;
        std::function<void(int id)> open; // the record's form, modal; 0 for a new record
        std::function<QString(const data::Rows &rows, int row)> deleteQuestion;
        std::function<void(int id)> remove;
        // "Atualizar Net": the name of the action, registered by another subsystem, that
        // publishes the list; no button when empty.
        QString netAction = {};
        // "Para Nuvem" and "Da Novem": the cloud exchange of the list, likewise by name.
        QString cloudSendAction = {};
        QString cloudReceiveAction = {};
    };

    CatalogListScreen(Session &session, Setup setup, QWidget *parent);
    ~CatalogListScreen() override;

    common::ListScreen *list() const { return m_list; }

protected:
    Session &m_session;

private:
    void openForm(int id);
    void addActionButton(const char *objectName, const QString &caption, const QString &action);

    std::unique_ptr<Ui::CatalogList> ui;
    Setup m_setup;
    common::ListScreen *m_list;
};

} // namespace catalog
