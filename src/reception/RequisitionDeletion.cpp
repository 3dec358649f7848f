#include "reception/RequisitionDeletion.h"

#include "data/Db.h"
#include "data/RequisitionWrite.h"
#include "session/ActivityLog.h"
#include "session/Session.h"

namespace reception {

void RequisitionDeletion::remove(const QString &codigoInt)
{
    m_session.requireRight(QStringLiteral("CADASTRO"));
    // Locked first: an exam or a payment being added on another workstation either
    // commits before the deletion reads anything, or waits and finds the requisition gone.
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        session::ActivityLog(w.tx()).append(
            session::userEntry(m_session, QStringLiteral("Exclusão de paciente."), codigoInt, w.text("NOME")));
        const data::Params code{{QStringLiteral("vcodigoint"), codigoInt}};
        for (const char *sql : {"delete from texto where codigo_int = :vcodigoint",
                                "delete from result where codigo_int = :vcodigoint",
                                "delete from resultdia where codigo_int = :vcodigoint",
                                "delete from caixa where doc = :vcodigoint",
                                "delete from paciente where codigo_int = :vcodigoint"})
            w.tx().exec(QString::fromLatin1(sql), code);
    });
}

} // namespace reception
