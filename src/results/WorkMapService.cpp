/*
 * Builds the daily work maps. Each Map has a statement (statementOf) and a layout (layoutOf):
 * template file, laboratory and row dataset names and two flags. selection checks the MAPAS right,
 * parses the typed dates, fills the parameters and hands the query only those its statement names.
 * printJob adds the laboratory row and, when the layout's typedDate is set, the typed date quoted
 * as a report variable. dayList, examsOf and sections are plain lookups.
 */
#include "results/WorkMapService.h"

#include "common/Formats.h"
#include "common/UserError.h"
#include "data/Db.h"
#include "session/Session.h"

namespace results {

namespace {

// CAMPO4 holds the exam's print mode as text: "1" for an exam reported on a page of its
// own (the special maps), "0" for the others. A row without it is on none of the maps.
const QString kOrdinary = QStringLiteral(" and resultdia.campo4 <> '1' and resultdia.campo4 <> ''");

// Ends with kOrdinary's condition and no ORDER BY, so further " and ..." filters can be appended
// before the order.
const QString kExamsOfDay = QStringLiteral("Select * From resultdia "
                                           "join paciente on paciente.codigo_int = resultdia.codigo_int "
                                           "where resultdia.data = :idata")
                            + kOrdinary;
const QString kByExamOrder = QStringLiteral(" order by resultdia.c_secao, resultdia.descricao, resultdia.codigo_int");

// The special maps also join the RESULT lines, one row for each line with APARECE 1, and only for
// CAMPO4 '1'.
const QString kSpecialJoins = QStringLiteral("Select * from resultdia "
                                             "join paciente on paciente.codigo_int = resultdia.codigo_int "
                                             "join result on result.codigo_int = resultdia.codigo_int "
                                             "and result.c_exame = resultdia.c_exame "
                                             "where resultdia.campo4 = '1' and result.aparece = 1");

// Ends with a space so that the "where" appended after it parses.
const QString kPatientJoin = QStringLiteral("Select * from paciente join resultdia on resultdia.codigo_int = paciente.codigo_int ");

// withSection matters only for PorExame and PorSecao, where it adds the c_secao filter before
// kByExamOrder.
QString statementOf(WorkMapService::Map map, bool withSection)
{
    using Map = WorkMapService::Map;
    switch (map) {
    case Map::PorExame:
    case Map::PorSecao:
        return kExamsOfDay + (withSection ? QStringLiteral(" and resultdia.c_secao = :vsecao") : QString()) + kByExamOrder;
    case Map::PacienteXDia:
        return kExamsOfDay
               + QStringLiteral(" order by paciente.codigo_int, resultdia.c_secao, resultdia.descricao, resultdia.codigo_int");
    case Map::PorPaciente:
        // Every date of the requisition, not only the day of the map.
        return kPatientJoin + QStringLiteral("where paciente.codigo_int = :vcod order by resultdia.data, resultdia.descricao");
    case Map::PorPacienteXDia:
        // Filters on the registration date and CAMPO4 '0' instead of kOrdinary, so rows with any
        // other CAMPO4 value are left out here, though the by-exam maps keep them.
        return kPatientJoin
               + QStringLiteral("where paciente.d_cadastro = :vdata and resultdia.campo4 = '0' "
                                "order by paciente.codigo_int, resultdia.descricao");
    case Map::EspecialDia:
        return kSpecialJoins
               + QStringLiteral(" and resultdia.data = :vdata order by resultdia.c_exame, paciente.codigo_int, result.controle");
    case Map::EspecialPac:
        return kSpecialJoins + QStringLiteral(" and paciente.codigo_int = :vcod order by resultdia.c_exame, result.controle");
    case Map::CodBarra:
        return QStringLiteral("Select * From paciente where d_cadastro = :vdata order by codigo_int");
    case Map::Pendentes:
        // Covers a date range and keeps exams with DEP 'P' or CAMPO1 'X', whatever their CAMPO4.
        return QStringLiteral("Select * from resultdia join paciente on resultdia.codigo_int = paciente.codigo_int "
                              "where resultdia.data >= :idata and resultdia.data <= :fdata "
                              "and (resultdia.dep = 'P' or resultdia.campo1 = 'X') "
                              "order by resultdia.data, paciente.codigo_int, resultdia.descricao");
    }
    // Reached only with a value outside the enumerators, since every case returns.
    throw std::logic_error("unknown work map");
}

QDate wholeDate(const QString &typed)
{
    const QDate date = common::parseDate(typed);
    // Text that does not parse, a blank date included, stops the map with noDate() before any
    // query.
    if (!date.isValid())
        throw common::Refusal(WorkMapService::noDate());
    return date;
}

} // namespace

WorkMapService::Layout WorkMapService::layoutOf(Map map)
{
    switch (map) {
    case Map::PorExame:
        return {u"frPorExames.fr3"_qs, u"frxPorExameLab"_qs, u"frxPorexame"_qs, true, false};
    case Map::PorSecao:
        return {u"frPorSecao.fr3"_qs, u"frxPorExameLab"_qs, u"frxPorexame"_qs, true, false};
    case Map::PacienteXDia:
        return {u"frPacxDia.fr3"_qs, u"frxPorExameLab"_qs, u"frxExDia"_qs, true, false};
    case Map::PorPaciente:
        return {u"frPac.fr3"_qs, u"frxPorPacLab"_qs, u"frxPacExame"_qs, false, true};
    case Map::PorPacienteXDia:
        return {u"frPacdia.fr3"_qs, u"frxPorPacdia"_qs, u"frxPacdia"_qs, false, true};
    case Map::EspecialDia:
        return {u"frEspdia.fr3"_qs, u"frxPorPacLab"_qs, u"frEspdia"_qs, true, false};
    case Map::EspecialPac:
        return {u"frEspPac.fr3"_qs, u"frxLabEspPac"_qs, u"frEspPac"_qs, true, false};
    case Map::CodBarra:
        return {u"frBarra.fr3"_qs, u"frxCabBarra"_qs, u"frxBarra"_qs, true, false};
    case Map::Pendentes:
        return {u"frPendente.fr3"_qs, u"frxLabPendente"_qs, u"frxPendente"_qs, true, false};
    }
    throw std::logic_error("unknown work map");
}

data::Rows WorkMapService::dayList(const QDate &date)
{
    return m_session.db().query(QStringLiteral("Select d_cadastro, codigo_int, nome, lancado, impresso, "
                                               "count(codigo_int) as cod from paciente where d_cadastro = :idata "
                                               "group by d_cadastro, codigo_int, nome, lancado, impresso order by nome asc"),
                                {{u"idata"_qs, date}});
}

data::Rows WorkMapService::examsOf(const QString &codigoInt)
{
    return m_session.db().query(QStringLiteral("Select * from resultdia where codigo_int = :vcod order by descricao"),
                                {{u"vcod"_qs, codigoInt}});
}

data::Rows WorkMapService::sections()
{
    return m_session.db().query(QStringLiteral("Select * from secao order by descricao desc"));
}

data::Rows WorkMapService::selection(const Request &request)
{
    m_session.requireRight(u"MAPAS"_qs);
    data::Params params;
    if (request.map == Map::Pendentes) {
        params.insert(u"idata"_qs, wholeDate(request.typedDate));
        // Pendentes needs both ends, and either end that does not parse refuses.
        params.insert(u"fdata"_qs, wholeDate(request.typedEnd));
    } else {
        const QDate day = wholeDate(request.typedDate);
        // The one day is bound under both names, because the statements use one or the other.
        params.insert(u"idata"_qs, day);
        params.insert(u"vdata"_qs, day);
    }
    // A non-empty section adds the filter to PorExame too; for the other maps the flag changes
    // nothing.
    const bool withSection = request.map == Map::PorSecao || !request.section.isEmpty();
    // Section and code are always inserted, possibly empty, and are dropped below when unused.
    params.insert(u"vsecao"_qs, request.section);
    params.insert(u"vcod"_qs, request.codigoInt);
    const QString sql = statementOf(request.map, withSection);
    // Only the parameters the statement names are handed over.
    data::Params used;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        if (sql.contains(u':' + it.key()))
            used.insert(it.key(), it.value());
    return m_session.db().query(sql, used);
}

reports::PrintJob WorkMapService::printJob(const Request &request)
{
    const Layout layout = layoutOf(request.map);
    data::Rows rows = selection(request);
    // When the layout's refusesEmpty is set, an empty selection throws nobody() instead of
    // producing a job.
    if (rows.isEmpty() && layout.refusesEmpty)
        throw common::Refusal(nobody());
    reports::PrintJob job;
    job.templatePath = m_session.templatePath(layout.templateFile);
    job.title = QStringLiteral("RELATÓRIO DO DIA");
    // The laboratory row is read at print time and stored under the layout's own dataset name.
    job.datasets.insert(layout.labDataset, m_session.db().query(QStringLiteral("Select * from laborato")));
    job.datasets.insert(layout.rowsDataset, std::move(rows));
    if (layout.typedDate)
        job.variables.insert(u"vdata"_qs, quotedDate(request.typedDate));
    return job;
}

QString WorkMapService::quotedDate(const QString &typed)
{
    QString inner = typed;
    // Each single quote is doubled and the whole text is wrapped in quotes, so "a'b" becomes
    // "'a''b'".
    inner.replace(u'\'', u"''"_qs);
    return u'\'' + inner + u'\'';
}

} // namespace results
