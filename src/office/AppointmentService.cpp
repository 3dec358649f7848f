/*
 * Reads and writes the AGENDA table for collection appointments through the session's database.
 * editedColumns fixes which columns insert and update bind, and valuesOf turns a screen's map into
 * those parameters, trimming text and refusing anything longer than the stored column. fromPerson
 * pre-fills a new appointment from a PACIENTE row, cutting text to AGENDA's widths. remove deletes
 * and logs in one transaction, and printJob gathers a period for the frAgenda template.
 */
#include "office/AppointmentService.h"

#include "office/ReportPeriod.h"

#include "reception/CatalogLookup.h"

#include "common/AgeText.h"
#include "common/UserError.h"
#include "data/ColumnSizes.h"
#include "data/Db.h"
#include "session/ActivityLog.h"
#include "session/Session.h"

namespace office {
namespace {

// Name of the bound :id parameter used by read and remove.
const QString kId = QStringLiteral("id");

// What is copied from a registered person into a new appointment.
const QStringList &personColumns()
{
    // Each of these must exist in both PACIENTE's query result and AGENDA. IDADE is not among
    // them; the screen derives it from the birth date.
    static const QStringList columns{QStringLiteral("NOME"),   QStringLiteral("SEXO"),     QStringLiteral("DATA_NASC"),
                                     QStringLiteral("EMAIL"),  QStringLiteral("FONE"),     QStringLiteral("FONE1"),
                                     QStringLiteral("FONE2"),  QStringLiteral("ENDERECO"), QStringLiteral("BAIRRO"),
                                     QStringLiteral("CIDADE"), QStringLiteral("UF"),       QStringLiteral("CEP"),
                                     QStringLiteral("PACIENTE")};
    return columns;
}

} // namespace

const QStringList &AppointmentService::editedColumns()
{
    // insert builds both its column list and its placeholders from this list in this order, so
    // adding a column here adds it to both statements and to update.
    static const QStringList columns{
        QStringLiteral("DATA_AGENDA"), QStringLiteral("NOME"),     QStringLiteral("SEXO"),   QStringLiteral("DATA_NASC"),
        QStringLiteral("IDADE"),       QStringLiteral("FONE"),     QStringLiteral("FONE1"),  QStringLiteral("FONE2"),
        QStringLiteral("ENDERECO"),    QStringLiteral("BAIRRO"),   QStringLiteral("CIDADE"), QStringLiteral("UF"),
        QStringLiteral("CEP"),         QStringLiteral("EMAIL"),    QStringLiteral("PACIENTE"),
        QStringLiteral("RESPONSAVEL"), QStringLiteral("EXAMES"),   QStringLiteral("CODNET")};
    return columns;
}

data::PageQuery AppointmentService::list() const
{
    data::PageQuery q(QStringLiteral("agenda"));
    q.setOrder({{QStringLiteral("DATA_AGENDA")}});
    return q;
}

data::PageQuery AppointmentService::people()
{
    return reception::CatalogLookup::people();
}

QVariantMap AppointmentService::fromPerson(const QString &paciente) const
{
    // Ordered by id, so row 0 is the lowest id for that PACIENTE.
    const data::Rows rows = m_session.db().query(
        QStringLiteral("select  codigo_int, faturado,  nome, sexo, data_nasc, email, fone, fone1, fone2, c_conv, d_conv, "
                       "titular, labnet, codnet, matricula, endereco, bairro, senha, cidade, uf, cep, idt, paciente, id "
                       "from paciente where paciente = :vcod order by id"),
        {{QStringLiteral("vcod"), paciente}});
    QVariantMap values;
    if (rows.isEmpty())
        return values;
    // Some of the person's columns are wider than the appointment's (BAIRRO, CEP): the
    // copy keeps what fits, as a typed box would.
    const QHash<QString, int> sizes = data::columnSizes(m_session.db(), QStringLiteral("AGENDA"));
    for (const QString &column : personColumns()) {
        QVariant v = rows.value(0, column);
        // A column not found among AGENDA's sizes gives -1 and is copied uncut.
        const int size = sizes.value(column, -1);
        // Only text is cut; dates and numbers pass unchanged. For example, a 40-character BAIRRO
        // with a stored width of 30 keeps its first 30 characters.
        if (v.typeId() == QMetaType::QString && size >= 0)
            v = v.toString().left(size);
        values.insert(column, v);
    }
    values.insert(QStringLiteral("CODNET"), m_session.lab(QStringLiteral("CODNET")));
    return values;
}

QString AppointmentService::age(const QDate &birth, const QDate &today)
{
    return common::ageText(birth, today);
}

data::Rows AppointmentService::read(qint64 id) const
{
    return m_session.db().query(QStringLiteral("select * from agenda where id = :id"), {{kId, id}});
}

data::Params AppointmentService::valuesOf(const QVariantMap &values) const
{
    // Sizes are read on each call, so a changed column width is seen without a restart.
    const QHash<QString, int> sizes = data::columnSizes(m_session.db(), QStringLiteral("AGENDA"));
    data::Params params;
    for (const QString &column : editedColumns()) {
        // A column missing from values is bound with an empty QVariant rather than left out.
        QVariant v = values.value(column);
        if (v.typeId() == QMetaType::QString) {
            const QString text = v.toString().trimmed();
            const int size = sizes.value(column, -1);
            // The length is checked after trimming. "  Ana  " is stored as "Ana", but 31
            // characters into a width of 30 refuses the whole save.
            if (size >= 0 && text.size() > size)
                throw common::Refusal(QStringLiteral("O campo %1 tem mais de %2 caracteres.").arg(column).arg(size));
            v = text;
        }
        params.insert(column, v);
    }
    return params;
}

qint64 AppointmentService::insert(const QVariantMap &values)
{
    const data::Params params = valuesOf(values);
    QStringList names;
    for (const QString &column : editedColumns())
        names << u':' + column;
    // Expands to "insert into agenda (DATA_AGENDA, NOME, …) values (:DATA_AGENDA, :NOME, …)
    // returning id".
    const data::Rows id = m_session.db().execReturning(QStringLiteral("insert into agenda (%1) values (%2) returning id")
                                                           .arg(editedColumns().join(QStringLiteral(", ")),
                                                                names.join(QStringLiteral(", "))),
                                                       params);
    // The new id is read from the single row the returning clause yields.
    return id.value(0, 0).toLongLong();
}

void AppointmentService::update(qint64 id, const QVariantMap &values)
{
    // Name and sex are checked before any length, so an empty name gives incomplete() and not a
    // length message.
    if (values.value(QStringLiteral("NOME")).toString().trimmed().isEmpty()
        || values.value(QStringLiteral("SEXO")).toString().trimmed().isEmpty())
        throw common::Refusal(incomplete());
    data::Params params = valuesOf(values);
    QStringList sets;
    for (const QString &column : editedColumns())
        sets << column + QStringLiteral(" = :") + column;
    sets << QStringLiteral("NO_USUARIO = :usuario");
    // The user name is cut to 10 characters before it is bound to NO_USUARIO.
    params.insert(QStringLiteral("usuario"), m_session.usuario().left(10));
    params.insert(kId, id);
    m_session.db().exec(QStringLiteral("update agenda set %1 where id = :id").arg(sets.join(QStringLiteral(", "))), params);
}

void AppointmentService::remove(qint64 id)
{
    // The read, the delete and the log row share one transaction and become visible only together
    // at commit.
    data::Transaction tx(m_session.db());
    // Read under a lock: the log names what was deleted, not what a screen showed.
    const data::Rows row = tx.query(QStringLiteral("select nome from agenda where id = :id with lock"), {{kId, id}});
    if (row.isEmpty())
        return; // deleted by another workstation, which wrote the log row
    const session::LogEntry entry = session::userEntry(m_session, deletedActivity(), QString(),
                                                       row.text(0, QStringLiteral("NOME")));
    tx.exec(QStringLiteral("delete from agenda where id = :id"), {{kId, id}});
    session::ActivityLog(tx).append(entry);
    tx.commit();
}

reports::PrintJob AppointmentService::printJob(const QDate &from, const QDate &to) const
{
    // The period is checked before anything is queried.
    ReportPeriod{from, to}.check();
    reports::PrintJob job;
    // Both ends of the period are inclusive.
    job.datasets.insert(QStringLiteral("Estatdia"),
                        m_session.db().query(QStringLiteral("Select  * from agenda where data_agenda >= :idata and "
                                                            "data_agenda <= :fdata order by data_agenda, nome, id"),
                                             {{QStringLiteral("idata"), from}, {QStringLiteral("fdata"), to}}));
    job.variables.insert(QStringLiteral("idata"), from);
    job.variables.insert(QStringLiteral("fdata"), to);
    job.templatePath = m_session.templatePath(QStringLiteral("frAgenda.fr3"));
    job.title = QStringLiteral("Agenda para coleta");
    return job;
}

} // namespace office
