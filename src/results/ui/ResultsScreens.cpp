#include "results/ui/ResultsScreens.h"

#include "results/ui/FrmResultdia.h"
#include "results/ui/FrmResultdiaEx.h"
#include "results/ui/FrmMapa.h"
#include "results/ui/FrmLongos.h"

#include "session/ui/ScreenRegistry.h"

namespace results {

namespace {

// A property the opening screen (or one of its parents) holds: "CODIGO_INT", "C_EXAME".
QString openerProperty(const QWidget *opener, const char *name)
{
    for (const QObject *o = opener; o; o = o->parent()) {
        const QVariant value = o->property(name);
        if (value.isValid())
            return value.toString();
    }
    return {};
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
            if (code.isEmpty() || exam.isEmpty())
                return nullptr;
            return new FrmLongos(s, opener, code, exam, parent);
        });
}

} // namespace results
