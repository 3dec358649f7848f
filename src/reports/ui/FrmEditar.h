#pragma once

#include "data/Rows.h"
#include "reports/engine/Template.h"

#include <QDialog>

#include <optional>

class Dialogs;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace reports {

// "EDITOR DE LAUDOS E RELATÓRIOS": the tree of the laboratory's templates; a click loads one,
// "Editar" opens the designer on the template last loaded.
class FrmEditar : public QDialog
{
    Q_OBJECT

public:
    // templateFolder is LABORATO.RELATORIOS; file names are appended to it. laboratory, the
    // LABORATO record, lets the designer show the header and logo as they print.
    FrmEditar(const QString &templateFolder, Dialogs &dialogs, QWidget *parent = nullptr,
              const data::Rows &laboratory = data::Rows());

    QString loadedPath() const { return m_loadedPath; }

private:
    void nodeClicked(QTreeWidgetItem *item);
    void edit();

    QString m_folder;
    data::Rows m_laboratory;
    Dialogs &m_dialogs;
    QTreeWidget *m_tree = nullptr;
    QLabel *m_label = nullptr;
    QLabel *m_description = nullptr;
    std::optional<Template> m_loaded;
    QString m_loadedPath;
};

} // namespace reports
