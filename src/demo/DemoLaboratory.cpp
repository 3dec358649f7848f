/*
 * Seeds a demonstration laboratory. create() opens a session as the loader user with fixed rights,
 * loads the catalog and logs it when there are no exams, and refuses a database whose exams were
 * loaded without that log row. It then has DemoDay register a day unless one already exists.
 * DemoDay drives the reception and bench services themselves (registration, ordering, cash
 * closing, result typing with formulas, release), so its rows are written the way a real day's
 * would be. Every service DemoDay builds shares the session opened in create().
 */
#include "demo/DemoLaboratory.h"

#include "catalog/DemoCatalog.h"
#include "common/AgeText.h"
#include "common/SilentDialogs.h"
#include "common/UserError.h"
#include "data/Db.h"
#include "data/RequisitionWrite.h"
#include "reception/CaixaService.h"
#include "reception/OrderingService.h"
#include "reception/RegistrationService.h"
#include "results/FormulaService.h"
#include "results/ResultLineStore.h"
#include "results/WorkbenchService.h"
#include "session/ActivityLog.h"
#include "session/Session.h"

#include <QTime>

namespace demo {

namespace {

// What the day's work needs: registering and ordering, typing results, releasing.
data::Rows loaderRights()
{
    // Column names first, then one row granting each of the three rights with "S".
    data::Rows rights({u"CADASTRO"_qs, u"RESULTADO"_qs, u"LIB_RESULTADO"_qs});
    rights.append({u"S"_qs, u"S"_qs, u"S"_qs});
    return rights;
}

// Codes written into each demonstration patient's C_CONV.
const QString kParticular = u"001"_qs;
const QString kSaudeMais = u"002"_qs;
const QString kVidaPlena = u"003"_qs;

// Report lines in order; an empty value is a heading or a line computed by its formula.
const QStringList kHemograma{{}, u"4,62"_qs, u"13,8"_qs, u"41,2"_qs, {}, {}, {}, u"12,9"_qs, {}, u"6800"_qs,
                             u"2"_qs, u"60"_qs, u"3"_qs, u"1"_qs, u"28"_qs, u"6"_qs, {}, u"238000"_qs};
// Values for the first three lines of COL; João's COL gets its own values inline.
const QStringList kColesterol{u"212"_qs, u"48"_qs, u"165"_qs};

} // namespace

// Both the catalog loader and create() refuse with the same text.
QString DemoLaboratory::notDemonstration()
{
    return catalog::DemoCatalog::refusalText();
}

DemoLaboratory::Outcome DemoLaboratory::create(data::Db &db, const QDate &today)
{
    // The services the loader drives ask nothing; a refusal reaches it as an exception.
    SilentDialogs dialogs;
    // The user and rights are set directly rather than through a login, and loadLaboratory runs
    // before any service is built on the session.
    session::Session session(db, dialogs);
    session.setUser(user(), u"DEMONSTRAÇÃO"_qs);
    session.setRights(loaderRights());
    session.loadLaboratory();

    Outcome outcome;
    // No exams at all marks a fresh database: the catalog is loaded, and only then is the log row
    // written that later marks the database as the demonstration's. Exams without that row by DEMO
    // lead to a refusal before anything is written.
    if (db.scalarInt(u"select count(*) from exame"_qs) == 0) {
        outcome.exams = catalog::DemoCatalog::load(db);
        session::ActivityLog(db).append(session::userEntry(session, loadedActivity(), {}, {}));
    } else if (db.scalarInt(u"select count(*) from logs where atividade = :vatividade and usuario = :vusuario"_qs,
                            {{u"vatividade"_qs, loadedActivity()}, {u"vusuario"_qs, user()}})
               == 0) {
        // A laboratory's own catalog: its patients are real, the demonstration's are not.
        throw common::Refusal(notDemonstration());
    }
    // Running create() twice on the same day registers nothing the second time, and
    // outcome.requisitions stays 0.
    DemoDay day(session);
    if (!day.exists(today))
        outcome.requisitions = day.registerDay(today);
    return outcome;
}

bool DemoDay::exists(const QDate &day)
{
    // Any patient registered on that date by the session user counts, not only the four registered
    // here.
    return m_session.db().scalarInt(u"select count(*) from paciente where d_cadastro = :vdata and no_usuario = :vusuario"_qs,
                                    {{u"vdata"_qs, day}, {u"vusuario"_qs, m_session.usuario()}})
           > 0;
}

int DemoDay::registerDay(const QDate &day)
{
    reception::OrderingService ordering(m_session);
    results::WorkbenchService bench(m_session);

    // Typed, paid and released: ready to print.
    const QString maria = registerPerson(u"MARIA APARECIDA SANTOS"_qs, u"F"_qs, QDate(1978, 4, 12), u"52341"_qs, kParticular, day);
    const QStringList mariasExams{u"GLI"_qs, u"COL"_qs, u"TSH"_qs};
    for (const QString &exam : mariasExams)
        ordering.addExam(maria, exam);
    // Each patient follows the same order: register, order exams, mark pending, then pay and type.
    ordering.markPendingOnLeaving(maria);
    pay(maria);
    typeResults(maria, u"GLI"_qs, {u"94"_qs});
    typeResults(maria, u"COL"_qs, kColesterol);
    typeResults(maria, u"TSH"_qs, {u"2,35"_qs});
    for (const QString &exam : mariasExams)
        bench.toggleExamRelease(maria, exam);
    bench.markLaunched(day, {maria});
    bench.setReleased(maria, true, day);

    // A plan's check-up, half typed: the liver enzymes and the urine still to do.
    const QString joao = registerPerson(u"JOÃO PEDRO OLIVEIRA"_qs, u"M"_qs, QDate(1965, 9, 30), u"87120"_qs, kSaudeMais, day);
    // A group's member exams are not marked pending the way exams ordered one by one are.
    ordering.addGroup(joao, u"CHECK-UP BÁSICO"_qs);
    ordering.markPendingOnLeaving(joao);
    pay(joao);
    typeResults(joao, u"HEMO"_qs, kHemograma);
    typeResults(joao, u"GLI"_qs, {u"131"_qs});
    typeResults(joao, u"COL"_qs, {u"198"_qs, u"39"_qs, u"240"_qs});
    typeResults(joao, u"URE"_qs, {u"38"_qs});
    typeResults(joao, u"CRE"_qs, {u"1,08"_qs});

    // Nothing typed yet and a balance owed.
    const QString ana = registerPerson(u"ANA CLARA FERREIRA"_qs, u"F"_qs, QDate(1992, 1, 20), u"40518"_qs, kParticular, day);
    // Ordered one by one, so each is marked pending (a group's members are not).
    for (const QString &exam : {u"TSH"_qs, u"T4L"_qs, u"EAS"_qs})
        ordering.addExam(ana, exam);
    ordering.markPendingOnLeaving(ana);
    // Ana pays 20 now, so part of the account remains owed.
    pay(ana, 20.0);

    // Just arrived: exams ordered, the account not closed yet, the blood count typed.
    const QString carlos = registerPerson(u"CARLOS EDUARDO LIMA"_qs, u"M"_qs, QDate(1958, 11, 3), u"52341"_qs, kVidaPlena, day);
    for (const QString &exam : {u"HEMO"_qs, u"VHS"_qs, u"PCR"_qs})
        ordering.addExam(carlos, exam);
    // Carlos is never passed to pay(), so his account stays open.
    ordering.markPendingOnLeaving(carlos);
    typeResults(carlos, u"HEMO"_qs, kHemograma);
    // A fixed count of the requisitions registered above; it has to change if a person is added or
    // removed.
    return 4;
}

QString DemoDay::registerPerson(const QString &name, const QString &sex, const QDate &birth, const QString &crm,
                                const QString &plan, const QDate &day)
{
    reception::RegistrationService registration(m_session);
    // prepareNewPerson supplies the record, including its PACIENTE value, which handOutCode then
    // uses to produce the codes.
    reception::Record record = registration.prepareNewPerson(false, day, QTime::currentTime());
    // The first post listed is used for every demonstration patient.
    const QString post = registration.posts().text(0, u"CO_POSTO"_qs);
    const reception::RegistrationService::Numbers numbers =
        registration.handOutCode(post, record.value(u"PACIENTE"_qs).toString(), true);
    record.insert(u"PACIENTE"_qs, numbers.patientCode);
    record.insert(u"CODIGO_INT"_qs, numbers.code);
    record.insert(u"C_PACIENTE"_qs, numbers.number);
    record.insert(u"LAB"_qs, post);
    record.insert(u"NOME"_qs, name);
    record.insert(u"SEXO"_qs, sex);
    record.insert(u"DATA_NASC"_qs, birth);
    // Age is measured against the registration day, not the current date.
    record.insert(u"IDADE"_qs, common::ageText(birth, day));
    record.insert(u"CRM"_qs, crm);
    record.insert(u"C_CONV"_qs, plan);
    registration.save(record, reception::RegistrationKind::Incluir, true);
    // The requisition code is the key that the ordering, cash and bench calls use afterwards.
    return numbers.code;
}

void DemoDay::typeResults(const QString &code, const QString &exam, const QStringList &values)
{
    // Values and lines are paired by index inside one requisition write, and extra values or extra
    // lines are ignored. With kHemograma, index 0 is skipped and indexes 4 to 6 are left for the
    // formula run that follows.
    data::RequisitionWrite::run(m_session.db(), code, [&](data::RequisitionWrite &w) {
        results::ResultLineStore store(w.tx());
        QList<results::FormulaLine> lines = store.formulaLines(code, exam, results::ResultLineStore::Order::Controle);
        for (int i = 0; i < lines.size() && i < values.size(); ++i) {
            if (values.at(i).isEmpty())
                continue;
            lines[i].resultado = values.at(i);
            store.storeValue(lines.at(i), results::FormulaRun::Column::Resultado);
        }
    });
    // Formulas run after the write completes, so they see the stored values.
    results::FormulaService(m_session).run(code, exam, results::FormulaRules::ResultScreen);
}

void DemoDay::pay(const QString &code, double received)
{
    reception::OrderingService ordering(m_session);
    reception::CaixaService caixa(m_session);
    reception::CaixaService::Boxes boxes;
    // The subtotal is the requisition's PRECO.
    boxes.subtotal = ordering.requisition(code).value(u"PRECO"_qs).toDouble();
    // No amount typed: the whole account is received.
    boxes.sinal = received < 0 ? 0.0 : received;
    const reception::CaixaService::Closing closing = caixa.close(code, boxes);
    // Billing runs only when close() names it as the next step.
    if (closing.next == reception::CaixaService::Next::Billing)
        caixa.bill(code, boxes, u"DI"_qs, QDate(), QString());
}

} // namespace demo
