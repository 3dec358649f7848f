/*
 * Reads the laboratory and active-signature rows fresh on each call and builds template paths from
 * them. plainTemplate puts the RELATORIOS folder in front of the file name. resultTemplate first
 * turns ".fr3" into "_ass.fr3" when USAR_ASSINATURA is "X".
 */
#include "results/ReportTemplates.h"

#include "common/Dialogs.h"
#include "data/Executor.h"

namespace results::reporttemplates {

data::Rows laboratoryNow(data::Executor &db)
{
    return db.query(QStringLiteral("Select * from laborato"));
}

data::Rows activeSignatures(data::Executor &db)
{
    return db.query(QStringLiteral("Select * from assinatura where ativo = 'S'"));
}

bool signedReports(const data::Rows &lab)
{
    // An empty laboratory table counts as unsigned, so row 0 is read only when it exists.
    return !lab.isEmpty() && lab.text(0, u"USAR_ASSINATURA"_qs) == u"X";
}

QString plainTemplate(const data::Rows &lab, const QString &file)
{
    // Without a laboratory row the bare file name comes back, with no folder in front.
    return (lab.isEmpty() ? QString() : lab.text(0, u"RELATORIOS"_qs)) + file;
}

QString resultTemplate(const data::Rows &lab, const QString &file)
{
    // The replace works on a copy and changes every ".fr3" in it, so "a.fr3" becomes "a_ass.fr3".
    return plainTemplate(lab, signedReports(lab) ? QString(file).replace(u".fr3"_qs, u"_ass.fr3"_qs) : file);
}

void emailArrivesLater(reports::PrintJob &job, Dialogs &dialogs)
{
    Dialogs *shown = &dialogs;
    // The lambda keeps only a pointer, so dialogs must outlive the job's sendEmail; the address it
    // is given is ignored.
    job.sendEmail = [shown](const QString &) { shown->inform(QStringLiteral("Em construção")); };
}

} // namespace results::reporttemplates
