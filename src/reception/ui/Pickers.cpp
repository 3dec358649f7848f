/*
 * Builds the plan and professional pickers from one Setup that differs only by the plans flag:
 * header, captions, hint, code column (C_CONV or C_MEDI) and the CatalogLookup query. Both search
 * by NOME and read all rows at once in the order requested by the list.
 */
#include "reception/ui/Pickers.h"

#include "reception/CatalogLookup.h"

#include "session/Session.h"

namespace reception {

namespace {

// The plan and professional pickers differ only in their table and texts.
PickerDialog::Setup catalogSetup(session::Session &session, bool plans)
{
    PickerDialog::Setup setup;
    setup.header = plans ? u"C O N V Ê N I O S"_qs : u"S O L I C I T A N T E S"_qs;
    setup.searchCaption = plans ? u"Convênio"_qs : u"Nome"_qs;
    setup.searchColumn = u"NOME"_qs;
    setup.hint = plans ? u"Selecione o Convênio desejado e tecle \"ENTER\""_qs
                       : u"Selecione o Médico desejado e tecle \"ENTER\""_qs;
    setup.columns = {{plans ? u"C_CONV"_qs : u"C_MEDI"_qs, u"CÓDIGO"_qs}, {u"NOME"_qs, u"NOME"_qs}};
    // The session is captured by reference, so it must outlive the picker. Each read builds a
    // fresh CatalogLookup and passes on the order column and direction it is given.
    setup.readAll = [&session, plans](const QString &column, bool descending) {
        CatalogLookup lookup(session.db());
        return plans ? lookup.plans(column, descending) : lookup.professionals(column, descending);
    };
    return setup;
}

} // namespace

FrmPegaconv::FrmPegaconv(session::Session &session, const QString &variant, QWidget *parent)
    : PickerDialog(session, variant, catalogSetup(session, true), parent)
{
}

FrmPegamedico::FrmPegamedico(session::Session &session, const QString &variant, QWidget *parent)
    : PickerDialog(session, variant, catalogSetup(session, false), parent)
{
}

} // namespace reception
