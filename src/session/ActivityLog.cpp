/*
 * Writes one LOGS row per recorded action through the Executor the log was built on. userEntry
 * fills in the user and the network code from the session, so callers supply only the activity,
 * the code and the patient.
 */
#include "session/ActivityLog.h"

#include "data/Executor.h"
#include "session/Session.h"

namespace session {
namespace {

const QString kInsert = QStringLiteral(
    "insert into logs (data, hora, usuario, atividade, paciente, codint, codnet) "
    "values (:data, :hora, :usuario, :atividade, :paciente, :codint, :codnet)");

// An empty text becomes a null QVariant, so the column is stored as NULL rather than as an empty
// string.
QVariant textOrNull(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }

data::Params paramsOf(const LogEntry &e)
{
    // A 60-character activity, for example, is stored as its first 50; atividade is never turned
    // into NULL, so an empty one stays an empty string.
    return {{QStringLiteral("data"), e.data},
            {QStringLiteral("hora"), e.hora},
            // Every text is cut to its column: a log row never makes the action it records fail.
            {QStringLiteral("usuario"), textOrNull(e.usuario.left(50))},
            {QStringLiteral("atividade"), e.atividade.left(ActivityLog::kMaxActivity)},
            {QStringLiteral("paciente"), textOrNull(e.paciente.left(200))},
            {QStringLiteral("codint"), textOrNull(e.codint.left(20))},
            {QStringLiteral("codnet"), textOrNull(e.codnet.left(4))}};
}

} // namespace

void ActivityLog::append(const LogEntry &entry)
{
    m_db.exec(kInsert, paramsOf(entry));
}

LogEntry userEntry(const Session &session, const QString &atividade, const QString &codint, const QString &paciente)
{
    LogEntry entry;
    entry.atividade = atividade;
    entry.codint = codint;
    entry.paciente = paciente;
    entry.usuario = session.usuario();
    // Empty when the laboratory row has not been loaded or has no CODNET.
    entry.codnet = session.lab(QStringLiteral("CODNET"));
    return entry;
}

} // namespace session
