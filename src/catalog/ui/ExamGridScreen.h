#pragma once

#include "catalog/ExamSettingsService.h"
#include "common/ui/ListScreen.h"

#include <QDialog>

#include <memory>

class QHBoxLayout;
class QVBoxLayout;
namespace Ui { class ExamGrid; }
namespace session { class Session; }

namespace catalog {

using session::Session;

// A grid of every exam with the exam list's search ("Código"/"Nome": ticking one unticks
// the other, empties the search box and reads the list in that order) and title sorting.
// The columns given as editable are typed into in place and saved when the cursor leaves
// the row. Prices, instrument settings and support laboratories differ only in the setup.
class ExamGridScreen : public QDialog
{
    Q_OBJECT
public:
    struct Setup
    {
        QString name;
        QString caption;
        QList<RowsModel::Column> columns;
        QStringList editableColumns;
        std::function<void(int row)> editar; // "Editar" and a double click, when the screen has them
    };

    ExamGridScreen(Session &session, Setup setup, QWidget *parent);
    ~ExamGridScreen() override;

    common::ListScreen *list() const { return m_list; }

public slots:
    // Typed values not yet saved are saved before the screen closes.
    void reject() override;

protected:
    // Where a screen puts its own buttons (before "Sair") and panels (under the grid).
    QHBoxLayout *buttonRow() const;
    QVBoxLayout *screenLayout() const;

    Session &m_session;
    ExamSettingsService m_service;

private:
    void orderBy(bool byCode);

    std::unique_ptr<Ui::ExamGrid> ui;
    common::ListScreen *m_list;
};

} // namespace catalog
