#pragma once

#include <QList>
#include <QString>

namespace shell {

// What a click on the main screen does.
enum class MenuAction {
    OpenScreen,         // the named screen, modally, after the right check
    StockReport,        // "Relatório de Estoque"
    MinimumStockReport, // "Relatório de Estoque Mínimo"
    ShowUpdateBox,      // "Update Kestrova"
};

// One clickable place: what it does, the screen it opens and the right it checks.
struct MenuTarget
{
    MenuAction action = MenuAction::OpenScreen;
    QString screen; // documented screen name, e.g. "FrmMapa"
    QString right;  // SENHAS column granted by exactly "S"; empty when none is checked
};

// An icon of the main screen and the caption under it. Both usually do the same;
// "Internet" and "Impressão" are the two whose caption opens another screen.
struct MenuTile
{
    QString name; // the icon is "ico" + name, the caption "lbl" + name
    QString hint;
    QString caption;
    MenuTarget icon;
    MenuTarget label;
};

// An entry of the menu panel; its button is "mnu" + name.
struct MenuItem
{
    QString name;
    QString caption;
    MenuTarget target;
};

struct MenuGroup
{
    QString name; // the title is "grp" + name
    QString title;
    QList<MenuItem> items;
};

// Everything the main screen offers, in the order it shows it.
class MainMenu
{
public:
    static const QList<MenuTile> &tiles();
    static const QList<MenuGroup> &groups();
};

} // namespace shell
