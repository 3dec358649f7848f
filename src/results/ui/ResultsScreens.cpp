/*
 * Registers every results screen under its name, each with a factory that builds it for the
 * session and the widget it is opened from. The entry and long-report screens read the record they
 * work on from dynamic properties on the opener or one of its ancestors, so the opening screen
 * must set them first. "FrmPrint" reuses the day screen in its print mode, and the three entry
 * names share one factory that differs only in the mode handed to FrmResultado.
 */
#include "results/ui/ResultsScreens.h"

#include "results/ui/FrmResultdia.h"
#include "results/ui/FrmResultdiaEx.h"
#include "results/ui/FrmMapa.h"
#include "results/ui/FrmLongos.h"
#include "results/ui/FrmIncAbrev.h"
#include "results/ui/FrmResultado.h"

#include "session/ui/ScreenRegistry.h"

namespace results {

namespace {

// What the opener works on ("CODIGO_INT", "C_EXAME"), from its dynamic property, looked up
// through its parents.
QString openerProperty(const QWidget *opener, const char *name)
{
    // The walk stops at the first object that holds the property, so a value on the opener itself
    // wins over one on an ancestor; a null opener gives an empty string.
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
        // The requisition mode gets no exam, so its screen covers the whole requisition; the exam
        // and workbench modes read C_EXAME from the opener.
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
    registry.add(QStringLiteral("FrmMapa"), [](session::Session &s, QWidget *parent) {
        return new FrmMapa(s, parent);
    });
    registry.add(QStringLiteral("FrmPrint"), [](session::Session &s, QWidget *parent) {
        return new FrmResultdia(s, parent, PrintDesk::PrintScreen);
    });
    // The long report of the exam the entry screen shows; none chosen there: nothing opens.
    for (const auto &[name, opener] : {std::pair{"FrmLongos", FrmLongos::Opener::ByRequisition},
                                       std::pair{"FrmLongosEx", FrmLongos::Opener::ByExam}})
        registry.add(QString::fromLatin1(name), [opener](session::Session &s, QWidget *parent) -> QDialog * {
            const QString code = openerProperty(parent, "CODIGO_INT");
            const QString exam = openerProperty(parent, "C_EXAME");
            // A null return makes ScreenRegistry::open report Closed without showing anything.
            if (code.isEmpty() || exam.isEmpty())
                return nullptr;
            return new FrmLongos(s, opener, code, exam, parent);
        });
    registry.add(QStringLiteral("FrmResultado"), entryScreen(EntryScreen::Requisition));
    registry.add(QStringLiteral("FrmResultadoEx"), entryScreen(EntryScreen::Exam));
    registry.add(QStringLiteral("FrmResultadoEx2"), entryScreen(EntryScreen::WorkbenchExam));
    registry.add(QStringLiteral("FrmIncAbrev"), [](session::Session &s, QWidget *parent) {
        return new FrmIncAbrev(s, parent);
    });
}

} // namespace results
