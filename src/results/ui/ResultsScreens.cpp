#include "results/ui/ResultsScreens.h"

#include "results/ui/FrmResultdia.h"
#include "results/ui/FrmResultdiaEx.h"
#include "results/ui/FrmIncAbrev.h"
#include "results/ui/FrmResultado.h"

#include "session/ui/ScreenRegistry.h"

namespace results {

namespace {

// What the opener works on, from its dynamic property, looked up through its parents.
QString openerProperty(const QWidget *opener, const char *name)
{
    for (const QObject *o = opener; o; o = o->parent()) {
        const QVariant value = o->property(name);
        if (value.isValid())
            return value.toString();
    }
    return {};
}

session::ScreenRegistry::Factory entryScreen(EntryScreen screen)
{
    return [screen](session::Session &s, QWidget *parent) -> QDialog * {
        const QString code = openerProperty(parent, FrmResultado::kCodeProperty);
        const QString exam = screen == EntryScreen::Requisition ? QString()
                                                                : openerProperty(parent, FrmResultado::kExamProperty);
        return new FrmResultado(s, screen, code, exam, parent);
    };
}

} // namespace

void registerResultsScreens(session::ScreenRegistry &registry)
{
    registry.add(QStringLiteral("FrmResultdia"), [](session::Session &s, QWidget *parent) {
        return new FrmResultdia(s, parent);
    });
    registry.add(QStringLiteral("FrmResultdiaEx"), [](session::Session &s, QWidget *parent) {
        return new FrmResultdiaEx(s, parent);
    });
    registry.add(QStringLiteral("FrmResultado"), entryScreen(EntryScreen::Requisition));
    registry.add(QStringLiteral("FrmResultadoEx"), entryScreen(EntryScreen::Exam));
    registry.add(QStringLiteral("FrmResultadoEx2"), entryScreen(EntryScreen::WorkbenchExam));
    registry.add(QStringLiteral("FrmIncAbrev"), [](session::Session &s, QWidget *parent) {
        return new FrmIncAbrev(s, parent);
    });
}

} // namespace results
