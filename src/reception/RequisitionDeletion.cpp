#include "reception/RequisitionDeletion.h"

#include "reception/RequisitionStore.h"

#include "data/Db.h"
#include "session/ActivityLog.h"
#include "session/Session.h"

namespace reception {

void RequisitionDeletion::remove(const QString &codigoInt)
{
    data::Transaction tx(m_session.db());
    const Record requisition = RequisitionStore(tx).read(codigoInt);
    session::LogEntry entry;
    entry.atividade = QStringLiteral("Exclusão de paciente.");
    entry.codint = codigoInt;
    entry.paciente = requisition.value(QStringLiteral("NOME")).toString();
    entry.usuario = m_session.usuario();
    entry.codnet = m_session.lab(QStringLiteral("CODNET"));
    session::ActivityLog(tx).append(entry);
    const data::Params code{{QStringLiteral("vcodigoint"), codigoInt}};
    for (const char *sql : {"delete from texto where codigo_int = :vcodigoint",
                            "delete from result where codigo_int = :vcodigoint",
                            "delete from resultdia where codigo_int = :vcodigoint",
                            "delete from caixa where doc = :vcodigoint",
                            "delete from paciente where codigo_int = :vcodigoint"})
        tx.exec(QString::fromLatin1(sql), code);
    tx.commit();
}

} // namespace reception
