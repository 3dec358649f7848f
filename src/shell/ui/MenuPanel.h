#pragma once

#include "shell/MainMenu.h"

#include <QFrame>

#include <functional>

class QHBoxLayout;
class QScrollArea;

namespace shell {

// The menu panel laid over the whole main screen: four groups of entries in as many
// columns as its width holds, the icon "Fechar o Menu", and the update box that
// "Update Kestrova" brings up.
class MenuPanel : public QFrame
{
    Q_OBJECT
public:
    MenuPanel(std::function<void(const MenuTarget &)> activate, QWidget *parent);

    // Hides the panel and the update box.
    void hidePanel();
    void showUpdateBox();

signals:
    // "Update do Aplicativo".
    void updateRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *group(const MenuGroup &group, QWidget *parent);
    QFrame *updateBox();
    // How many columns of groups fit a width, at least one.
    int columnsFor(int width) const;
    void arrangeGroups(int columns);

    std::function<void(const MenuTarget &)> m_activate;
    QScrollArea *m_scroll;
    QHBoxLayout *m_columns;
    QList<QWidget *> m_groups;
    int m_columnCount = 0;
    QFrame *m_updateBox;
};

} // namespace shell
