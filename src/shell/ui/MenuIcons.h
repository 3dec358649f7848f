#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace shell {

// The main screen's icons, drawn by the program itself: a white pictogram on a rounded
// tile of the icon's colour.
class MenuIcons
{
public:
    // name is a tile name of MainMenu ("Requisicoes", "Internet" ...) or one of "Menu",
    // "Encerrar", "Fechar", "Voltar"; an unknown name gives an empty tile.
    static QIcon icon(const QString &name);
    static QColor colour(const QString &name);
};

} // namespace shell
