/*
 * Prepares, checks and stores requisitions for the registration screens. traitsOf maps each
 * RegistrationKind to the fixed points where the screens differ. The service fills a new or
 * returning person's first values, hands out post numbers, validates sex, birth date and catalog
 * codes, and then save completes the record and writes it. A new row is inserted together with its
 * log entry in one transaction, while an edited row is rewritten through RequisitionWrite against
 * the row as currently stored.
 */
#include "reception/RegistrationService.h"

#include "common/AgeText.h"
#include "common/ReceptionCodes.h"
#include "common/UserError.h"
#include "data/Counters.h"
#include "data/Db.h"
#include "data/RequisitionWrite.h"
#include "session/ActivityLog.h"
#include "session/Session.h"

namespace reception {

namespace {

// The plan-picker refusals of the Editar and Repete screens, as their traits carry them.
const QString kNoPlan = u"Paciente ja lançando os exames. Não é possivel alterar o convênio!"_qs;
const QString kRepeatedPlan = u"Não é possivel alterar o convênio, pois os exames já foram calculados."_qs;

// The person's data a new visit copies from the newest requisition.
const QStringList kPersonColumns = {u"NOME"_qs,     u"SEXO"_qs,     u"DATA_NASC"_qs, u"EMAIL"_qs,  u"FONE"_qs,
                                    u"FONE1"_qs,    u"FONE2"_qs,    u"C_CONV"_qs,    u"D_CONV"_qs, u"TITULAR"_qs,
                                    u"SENHA"_qs,    u"LABNET"_qs,   u"CODNET"_qs,    u"MATRICULA"_qs,
                                    u"ENDERECO"_qs, u"BAIRRO"_qs,   u"CIDADE"_qs,    u"UF"_qs,     u"CEP"_qs,
                                    u"IDT"_qs,      u"FATURADO"_qs, u"PACIENTE"_qs};

// Times are kept as hour-and-minute text, the same form that save parses back for the log entry.
QString timeText(const QTime &now) { return now.toString(u"HH:mm"_qs); }

bool filled(const Record &record, const QString &column)
{
    const QVariant v = record.value(column);
    // A date counts only when valid; anything else, a null value included, counts when its trimmed
    // text is not empty.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid();
    return !v.toString().trimmed().isEmpty();
}

} // namespace

const RegistrationTraits &traitsOf(RegistrationKind kind)
{
    const QString requisitions = u"C A D A S T R O  D E  R E Q U I S I Ç Õ E S"_qs;
    // Rows are positional and indexed by the enum's value, so they must stay in the order Incluir,
    // Cadastro, Editar, Repete, Lista, with each row's fields in the struct's declared order. For
    // example, Editar stores no new row, logs nothing, refuses the plan picker with kNoPlan and
    // has no mail button. The table is built once, on the first call.
    static const RegistrationTraits traits[] = {
        {u"FrmCadastroIncluir"_qs, true, true, true, false, u"FrmPedidosIncluir"_qs, true, {},
         u"FrmPegaconvIncluir"_qs, u"FrmPegamedicoIncluir"_qs, true, true, true, false, requisitions},
        {u"FrmCadastro"_qs, true, false, false, true, u"FrmPedidos"_qs, true, {}, u"FrmPegaconvEditar"_qs,
         u"FrmPegamedico"_qs, true, true, true, false, requisitions},
        {u"FrmCadastroEditar"_qs, false, false, false, false, u"FrmPedidosEditar"_qs, false, kNoPlan, {},
         u"FrmPegamedicoEditar"_qs, true, false, true, false, requisitions},
        {u"FrmCadastroRepete"_qs, false, false, false, false, u"FrmPedidos"_qs, false, kRepeatedPlan, {},
         u"FrmPegamedicoRep"_qs, false, false, false, false, requisitions},
        {u"FrmCadastroLista"_qs, false, false, false, false, {}, false, {}, {}, {}, false, true, true, true,
         u"C A D A S T R O  D E  P A C I E N T E"_qs},
    };
    return traits[int(kind)];
}

Record RegistrationService::prepareNewPerson(bool sixDigits, const QDate &today, const QTime &now)
{
    const QString codnet = m_session.lab(u"CODNET"_qs);
    // Whether this is the first person must be seen before the counter moves.
    const bool firstPerson = sixDigits || RequisitionStore(m_session.db()).isEmpty();
    // Each call raises the laboratory counter, so a person who is prepared but never saved still
    // uses up a number.
    const qint64 codlab = data::nextCounter(m_session.db(), data::Counter::CodLab);
    return {{u"SENHA"_qs, common::drawWebPassword()},
            {u"LABNET"_qs, m_session.lab(u"LABNET"_qs)},
            {u"CODNET"_qs, codnet},
            {u"PACIENTE"_qs, common::patientCode(codnet, codlab, firstPerson)},
            {u"D_CADASTRO"_qs, today},
            {u"HORARIO"_qs, timeText(now)}};
}

Record RegistrationService::prepareKnownPerson(const QString &paciente, const QDate &birth, const QDate &today,
                                               const QTime &now)
{
    // Several visits of the same person are ordered newest first, undated ones last, and same-day
    // visits by the larger internal code.
    const data::Rows rows = m_session.db().query(
        u"select first 1 * from paciente where paciente = :vcod and data_nasc = :vdata "
        "order by d_cadastro desc nulls last, codigo_int desc"_qs,
        {{u"vcod"_qs, paciente}, {u"vdata"_qs, birth}});
    Record record;
    // With no earlier visit every person column is null, but the date, time and age below are
    // still filled.
    for (const QString &column : kPersonColumns)
        record.insert(column, rows.isEmpty() ? QVariant() : rows.value(0, column));
    record.insert(u"D_CADASTRO"_qs, today);
    record.insert(u"HORARIO"_qs, timeText(now));
    record.insert(u"IDADE"_qs, common::ageText(birth, today));
    return record;
}

Record RegistrationService::read(const QString &codigoInt)
{
    return RequisitionStore(m_session.db()).read(codigoInt);
}

QString RegistrationService::returnNotice(const QString &paciente, const QDate &birth, int months, const QDate &today)
{
    // The tie-break keeps the server on the person's own rows: ordered by the date alone
    // it would walk the date index back from today to the person's last visit.
    const data::Rows visits = m_session.db().query(
        u"Select first 1 nome, data_nasc, d_cadastro, codigo_int from paciente where paciente = :vpaciente and "
        "data_nasc = :vdata order by d_cadastro desc nulls last, codigo_int desc"_qs,
        {{u"vpaciente"_qs, paciente}, {u"vdata"_qs, birth}});
    if (visits.isEmpty())
        return {};
    const QDate last = visits.value(0, u"D_CADASTRO"_qs).toDate();
    // With months 6, a last visit five months ago gives the notice, and one exactly six months ago
    // gives none; an undated visit never gives it.
    if (!last.isValid() || last.addMonths(months) <= today)
        return {};
    return u"Este paciente realizou exame(s) neste laboratório em "_qs + last.toString(u"dd/MM/yyyy"_qs);
}

RegistrationService::Numbers RegistrationService::handOutCode(const QString &post, const QString &patientCode,
                                                              bool completePatientCode)
{
    // The post's number is drawn first, so it is consumed even when the post row is missing (the
    // patient code then stays as given) or the requisition is never saved.
    const qint64 number = data::nextPostNumber(m_session.db(), post);
    Numbers numbers{common::requisitionNumber(number), common::requisitionCode(post, number), patientCode};
    if (completePatientCode) {
        const data::Rows row = postRow(post);
        if (!row.isEmpty())
            numbers.patientCode = common::completePatientCode(patientCode, row.value(0, u"CODPOSTO"_qs).toInt());
    }
    return numbers;
}

QString RegistrationService::checkSex(const QString &sex)
{
    if (sex.isEmpty())
        return u"Preenchimento do sexo é obrigatório!"_qs;
    // The comparison is case-sensitive, so "m" is refused as invalid.
    if (sex != QLatin1String("M") && sex != QLatin1String("F"))
        return u"Código para sexo inválido!"_qs;
    return {};
}

QString RegistrationService::checkBirthDate(const QDate &birth, const QDate &today)
{
    // A birth dated today is accepted; only a later date is refused.
    if (!birth.isValid() || birth > today)
        return u"Data de nascimento inválida!"_qs;
    return {};
}

std::optional<QString> RegistrationService::professionalName(const QString &crm)
{
    const data::Rows rows =
        m_session.db().query(u"select nome from medico where c_medi = :vcod"_qs, {{u"vcod"_qs, crm.trimmed()}});
    return rows.isEmpty() ? std::nullopt : std::optional<QString>(rows.text(0, u"NOME"_qs));
}

std::optional<QString> RegistrationService::planName(const QString &plan)
{
    const data::Rows rows =
        m_session.db().query(u"select nome from convenio where c_conv = :vcod"_qs, {{u"vcod"_qs, plan.trimmed()}});
    return rows.isEmpty() ? std::nullopt : std::optional<QString>(rows.text(0, u"NOME"_qs));
}

QString RegistrationService::unknownProfessional(const QString &crm)
{
    return u"Profissional %1 não cadastrado. Escolha-o em \"Localizar Médicos\" ou cadastre-o em "
           "\"Cadastro de Médicos\"."_qs.arg(crm.trimmed());
}

QString RegistrationService::unknownPlan(const QString &plan)
{
    return u"Convênio %1 não cadastrado. Escolha-o em \"Localizar Convênio\" ou cadastre-o em "
           "\"Cadastro de Convênios\"."_qs.arg(plan.trimmed());
}

bool RegistrationService::isComplete(const Record &record)
{
    for (const char *column : {"LAB", "C_PACIENTE", "CODIGO_INT", "NOME", "SEXO", "CRM", "C_CONV", "D_CADASTRO"})
        if (!filled(record, QString::fromLatin1(column)))
            return false;
    return true;
}

void RegistrationService::save(Record &record, RegistrationKind kind, bool isNew)
{
    if (!isComplete(record))
        throw common::Refusal(incomplete());
    m_session.requireRight(u"CADASTRO"_qs);
    data::Db &db = m_session.db();
    // The caller's record is changed in place: string values are trimmed for the lookups and
    // comparisons below as well as for the stored row.
    for (auto it = record.begin(); it != record.end(); ++it)
        if (it.value().typeId() == QMetaType::QString)
            it.value() = it.value().toString().trimmed();
    if (record.contains(u"EMAIL"_qs))
        record.insert(u"EMAIL"_qs, record.value(u"EMAIL"_qs).toString().toLower());
    const data::Rows plan = db.query(u"Select c_conv, fatura, nome from convenio where c_conv = :vcod"_qs,
                                     {{u"vcod"_qs, record.value(u"C_CONV"_qs)}});
    // FATURADO takes the first letter of the plan's FATURA, or stays empty when the code matches
    // no plan.
    record.insert(u"FATURADO"_qs, plan.isEmpty() ? QString() : plan.text(0, u"FATURA"_qs).left(1));
    record.insert(u"NO_USUARIO"_qs, m_session.usuario());
    const QString company = record.value(u"EMPRESA"_qs).toString();
    const data::Rows companyRow =
        company.isEmpty() ? data::Rows()
                          : db.query(u"select first 1 codigo from empresa where nome = :vnome"_qs, {{u"vnome"_qs, company}});
    record.insert(u"EMPRESA_COD"_qs, companyRow.isEmpty() ? QString() : companyRow.text(0, u"CODIGO"_qs));
    record.insert(u"ENTREGA"_qs, 0.0);

    const RegistrationTraits &traits = traitsOf(kind);
    // The name beside each code is the catalog's, whatever the screen showed.
    const auto resolveCodes = [&](const QVariantMap &stored) {
        const QString crm = record.value(u"CRM"_qs).toString();
        if (const auto name = professionalName(crm))
            record.insert(u"NO_MEDICO"_qs, *name);
        else if (isNew || crm != stored.value(u"CRM"_qs).toString().trimmed())
            throw common::TextError(unknownProfessional(crm));
        const QString plan = record.value(u"C_CONV"_qs).toString();
        if (const auto name = planName(plan))
            record.insert(u"D_CONV"_qs, *name);
        else if (isNew || plan != stored.value(u"C_CONV"_qs).toString().trimmed())
            throw common::TextError(unknownPlan(plan));
    };
    const auto write = [&](data::Executor &tx) {
        RequisitionStore store(tx);
        if (!isNew) {
            store.update(record.value(u"CODIGO_INT"_qs).toString(), record);
            return;
        }
        store.insert(record);
        // Only a new row on a screen with one of the two log traits writes the log entry, and it
        // does so in the same transaction as the insert.
        if (!traits.logsNow && !traits.logsVisitTime)
            return;
        session::LogEntry entry;
        entry.atividade = u"Inclusão do Paciente: "_qs + record.value(u"NOME"_qs).toString();
        entry.usuario = m_session.usuario();
        entry.paciente = record.value(u"NOME"_qs).toString();
        entry.codint = record.value(u"CODIGO_INT"_qs).toString();
        entry.codnet = m_session.lab(u"CODNET"_qs);
        // Without logsVisitTime the entry keeps its default date and time.
        if (traits.logsVisitTime) {
            entry.data = record.value(u"D_CADASTRO"_qs).toDate();
            entry.hora = QTime::fromString(record.value(u"HORARIO"_qs).toString(), u"HH:mm"_qs);
        }
        session::ActivityLog(tx).append(entry);
    };
    if (isNew) {
        // Codes are resolved before the transaction opens, so an unknown code refuses the save
        // before anything is written.
        resolveCodes({});
        data::Transaction tx(db);
        write(tx);
        tx.commit();
    } else {
        // Deleted on another workstation while it was being edited: told, not silently lost.
        data::RequisitionWrite::run(db, record.value(u"CODIGO_INT"_qs).toString(),
                                    [&](data::RequisitionWrite &w) {
                                        // The codes are compared with the row as it is stored now,
                                        // read under RequisitionWrite, not with the row as the
                                        // screen loaded it.
                                        resolveCodes(w.row());
                                        write(w.tx());
                                    });
    }
}

data::Rows RegistrationService::posts()
{
    return m_session.db().query(u"Select * from posto order by co_posto"_qs);
}

data::Rows RegistrationService::priorities()
{
    return m_session.db().query(u"Select * from prior"_qs);
}

data::Rows RegistrationService::companies(bool byName)
{
    // Unordered, the companies come in the server's order; ordered by name, rows with the same
    // nome_ordem fall back to their ID.
    return m_session.db().query(byName ? u"Select codigo, nome from empresa order by nome_ordem, id"_qs
                                       : u"Select codigo, nome from empresa"_qs);
}

data::Rows RegistrationService::postRow(const QString &post)
{
    // handOutCode reads CODPOSTO from this row.
    return m_session.db().query(u"select * from posto where co_posto = :vcod"_qs, {{u"vcod"_qs, post}});
}

} // namespace reception
