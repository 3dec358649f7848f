/*
 * Lists stored promissory notes in a PickerDialog and opens a chosen note in a read-only
 * FrmPromissoria. notesSetup supplies the columns and a readAll callback, which the picker calls
 * with its sort column and direction to fetch rows from PromissoryService::list. choose reads the
 * note again by its ID before showing it.
 */
#include "reception/ui/FrmListaPromi.h"

#include "ui_PickerDialog.h"

#include "reception/PromissoryService.h"
#include "reception/ui/FrmPromissoria.h"

#include "common/ui/ErrorGuard.h"
#include "common/ui/UpperCase.h"
#include "session/Session.h"

namespace reception {

namespace {
PickerDialog::Setup notesSetup(session::Session &session)
{
    using Column = RowsModel::Column;
    PickerDialog::Setup setup;
    setup.header = u"R E L A Ç Ã O  D E  P R O M I S S Ó R I A S"_qs;
    setup.searchCaption = u"Nome Paciente"_qs;
    setup.searchColumn = u"NOME"_qs;
    setup.secondCaption = u"RGLAB"_qs;
    setup.secondColumn = u"PACIENTE"_qs;
    setup.columns = {{u"CODIGOINT"_qs, u"CODIGO INT"_qs},
                     {u"NOME"_qs, u"NOME"_qs},
                     {u"VALOR"_qs, u"VALOR"_qs},
                     {u"VENCIMENTO"_qs, u"VENCIMENTO"_qs, Column::Date},
                     {u"DATA"_qs, u"DATA"_qs}};
    // The callback holds a reference to the session and builds a new service on each call.
    setup.readAll = [&session](const QString &orderColumn, bool descending) {
        return PromissoryService(session).list(orderColumn, descending);
    };
    return setup;
}
} // namespace

FrmListaPromi::FrmListaPromi(session::Session &session, QWidget *parent)
    : PickerDialog(session, u"FrmListaPromi"_qs, notesSetup(session), parent)
{
    // Text typed in both search boxes, name and RGLAB, is forced to upper case.
    forceUpperCase(ui->edBusca);
    forceUpperCase(ui->edBusca2);
}

void FrmListaPromi::choose(const QVariantMap &row)
{
    common::guarded(m_session.dialogs(), [&] {
        const QVariantMap note = PromissoryService(m_session).read(row.value(u"ID"_qs).toInt());
        // An ID that reads back no note opens nothing.
        if (note.isEmpty())
            return;
        FrmPromissoria box(m_session, note, this);
        box.exec();
    });
}

} // namespace reception
