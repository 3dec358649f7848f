#pragma once

#include "shell/MainMenu.h"

#include <QFrame>

#include <functional>

class QGridLayout;

namespace shell {

// The menu panel laid over the whole main screen: four groups of entries, the icon
// "Fechar o Menu", and the update box that "Update Kestrova" brings up.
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

private:
    QWidget *group(const MenuGroup &group);
    QFrame *updateBox();

    std::function<void(const MenuTarget &)> m_activate;
    QFrame *m_updateBox;
};

} // namespace shell
