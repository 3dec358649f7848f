#include "results/ui/ResultsScreens.h"

#include "results/ui/FrmResultdia.h"
#include "results/ui/FrmResultdiaEx.h"
#include "results/ui/FrmMapa.h"

#include "session/ui/ScreenRegistry.h"

namespace results {

void registerResultsScreens(session::ScreenRegistry &registry)
{
    registry.add(QStringLiteral("FrmResultdia"), [](session::Session &s, QWidget *parent) {
        return new FrmResultdia(s, parent);
    });
    registry.add(QStringLiteral("FrmResultdiaEx"), [](session::Session &s, QWidget *parent) {
        return new FrmResultdiaEx(s, parent);
    });
    registry.add(QStringLiteral("FrmMapa"), [](session::Session &s, QWidget *parent) {
        return new FrmMapa(s, parent);
    });
}

} // namespace results
