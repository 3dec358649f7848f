/*
 * Registers each catalog dialog in the screen registry under a name, as a factory that builds it
 * from the session and a parent widget.
 */
#include "catalog/ui/CatalogScreens.h"

#include "catalog/ui/FrmConvenioVisual.h"
#include "catalog/ui/FrmEmpresaVisual.h"
#include "catalog/ui/FrmExamesApoio.h"
#include "catalog/ui/FrmExamesGrupoVisual.h"
#include "catalog/ui/FrmExamesPrecos.h"
#include "catalog/ui/FrmExamesVisual.h"
#include "catalog/ui/FrmPegaExame.h"
#include "catalog/ui/FrmMedicoVisual.h"
#include "catalog/ui/FrmTabelas.h"
#include "catalog/ui/FrmTubo.h"
#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"

namespace catalog {

namespace {

// Screen must have a constructor taking (Session &, QWidget *); each call of the factory creates a
// new dialog.
template<typename Screen>
void add(session::ScreenRegistry &registry, const char *name)
{
    registry.add(QString::fromLatin1(name),
                 [](session::Session &s, QWidget *parent) -> QDialog * { return new Screen(s, parent); });
}

} // namespace

void registerCatalogScreens(session::ScreenRegistry &registry)
{
    add<FrmConvenioVisual>(registry, "FrmConvenioVisual");
    add<FrmTabelas>(registry, "FrmTabelas");
    add<FrmExamesPrecos>(registry, "FrmExamesPrecos");
    add<FrmMedicoVisual>(registry, "FrmMedicoVisual");
    add<FrmEmpresaVisual>(registry, "FrmEmpresaVisual");
    add<FrmTubo>(registry, "FrmTubo");
    add<FrmExamesApoio>(registry, "FrmExamesApoio");
    add<FrmExamesInterfc>(registry, "FrmExamesInterfc");
    add<FrmExamesVisual>(registry, "FrmExamesVisual");
    add<FrmExamesGrupoVisual>(registry, "FrmExamesGrupoVisual");
    // Opened by name from another subsystem: the chosen code goes back in the caller's
    // dynamic property "C_EXAME".
    for (const QString &variant : {u"FrmPegaExame"_qs, u"FrmPegaExameIncluir"_qs, u"FrmPegaExameEditar"_qs, u"FrmPegaExame1"_qs})
        registry.add(variant, [variant](session::Session &s, QWidget *parent) -> QDialog * {
            // All four names build the same picker, which is passed the name it was registered
            // under; the variant is captured by value, so each factory keeps its own name after
            // the loop ends.
            return new FrmPegaExame(s, variant, [parent](const data::Rows &exams, int row) {
                // Without a parent there is nowhere to send the chosen code, so the choice is
                // dropped.
                if (parent)
                    parent->setProperty("C_EXAME", exams.value(row, u"C_EXAME"_qs));
            }, parent);
        });
}

} // namespace catalog
