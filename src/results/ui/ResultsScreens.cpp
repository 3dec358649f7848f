#include "results/ui/ResultsScreens.h"

#include "results/ui/FrmResultdia.h"
#include "results/ui/FrmResultdiaEx.h"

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
    registry.add(QStringLiteral("FrmPrint"), [](session::Session &s, QWidget *parent) {
        return new FrmResultdia(s, parent, PrintDesk::PrintScreen);
    });
}

} // namespace results
