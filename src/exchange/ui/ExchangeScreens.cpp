/*
 * Registers the two exchange screens with the screen registry under their class names. Each
 * factory captures the root folder by value, so every dialog created later builds its exchange
 * folders under that same root.
 */
#include "exchange/ui/ExchangeScreens.h"

#include "exchange/ui/FrmApoioLab.h"
#include "exchange/ui/FrmInterface.h"

#include "session/ui/ScreenRegistry.h"

namespace exchange {

void registerExchangeScreens(session::ScreenRegistry &registry, const QString &rootFolder)
{
    registry.add(QStringLiteral("FrmApoioLab"), [rootFolder](session::Session &s, QWidget *parent) {
        return new FrmApoioLab(s, rootFolder, parent);
    });
    registry.add(QStringLiteral("FrmInterface"), [rootFolder](session::Session &s, QWidget *parent) {
        return new FrmInterface(s, rootFolder, parent);
    });
}

} // namespace exchange
