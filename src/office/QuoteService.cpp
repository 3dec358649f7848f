/*
 * Manages quotes: creating a header under a freshly drawn number, adding and removing priced exam
 * rows while keeping the header's PRECO, ENTREGA and SALDO in step, applying a discount, deleting
 * and printing. Writes touching several rows share one data::Transaction committed at the end.
 * addExam and removeExam first lock the header row, so changes to one quote made at the same time
 * run one after the other. calculate stores the typed total rather than adding up the ORCAM rows.
 */
#include "office/QuoteService.h"

#include "catalog/ExamService.h"
#include "common/Formats.h"
#include "common/UserError.h"
#include "data/ConflictRetry.h"
#include "data/Counters.h"
#include "data/Db.h"
#include "session/Session.h"

#include <QDate>

#include <algorithm>

namespace office {
namespace {

// Checked by list, dropNumberless and every method that changes or prints a quote; plans, header,
// exams and findExam do not check it.
const QString kRight = QStringLiteral("ORCAMENTO");
const QString kPac = QStringLiteral("vpac");
// A trimmed name longer than 30 characters is refused in create, not cut.
constexpr int kNomeSize = 30;
constexpr int kUsuarioSize = 10;

// The money a box holds, or the refusal naming the box.
double moneyOf(const QString &text, const QString &box)
{
    // parseMoney reports failure through ok and the reason through why; the refusal joins the box
    // label to that reason, as in "Desconto inválido: " followed by why.
    bool ok = false;
    QString why;
    const double value = common::parseMoney(text, &ok, &why);
    if (!ok)
        throw common::Refusal(box + QStringLiteral(" inválido: ") + why);
    return value;
}

} // namespace

data::PageQuery QuoteService::list() const
{
    m_session.requireRight(kRight);
    data::PageQuery q(QStringLiteral("pacorcam"));
    q.setOrder({{QStringLiteral("NOME")}});
    return q;
}

void QuoteService::dropNumberless()
{
    m_session.requireRight(kRight);
    m_session.db().exec(QStringLiteral("delete from pacorcam where c_paciente is null"));
}

data::Rows QuoteService::plans() const
{
    return m_session.db().query(QStringLiteral("Select * from Convenio order by nome_ordem, id"));
}

qint64 QuoteService::create(const QString &nome, const QString &conv)
{
    m_session.requireRight(kRight);
    // The name is trimmed before both checks, so spaces alone count as empty and surrounding
    // spaces do not count toward the 30.
    const QString name = nome.trimmed();
    if (name.isEmpty() || conv.trimmed().isEmpty())
        throw common::Refusal(invalidHeader());
    if (name.size() > kNomeSize)
        throw common::Refusal(QStringLiteral("O nome tem mais de %1 caracteres.").arg(kNomeSize));
    data::Db &db = m_session.db();
    qint64 number = 0;
    // The counter's row stays locked until the header is written: a second workstation
    // waits for this one and draws the number after it.
    data::counterRetry(data::Counter::Orcam).run(db, [&] {
        // The transaction lives inside the lambda given to run, so any rerun of the lambda opens a
        // new transaction and draws number again.
        data::Transaction tx(db);
        number = data::raiseCounter(tx, data::Counter::Orcam) - 1; // ORCAM held the number handed out now
        // Test hook only: when set, it runs while the counter is raised but not yet committed.
        if (pauseAfterNumber)
            pauseAfterNumber();
        tx.exec(QStringLiteral("insert into pacorcam (c_paciente, nome, conv, d_cadastro, no_usuario, preco, sinal, "
                               "saldo, desconto, entrega, codnet) values (:vpac, :nome, :conv, :data, :usuario, 0, 0, "
                               "0, 0, 0, :codnet)"),
                {{kPac, number},
                 {QStringLiteral("nome"), name},
                 {QStringLiteral("conv"), conv.trimmed()},
                 {QStringLiteral("data"), QDate::currentDate()},
                 // NO_USUARIO holds ten characters; a longer login keeps its start.
                 {QStringLiteral("usuario"), m_session.usuario().left(kUsuarioSize)},
                 {QStringLiteral("codnet"), m_session.lab(QStringLiteral("CODNET"))}});
        tx.commit();
    });
    return number;
}

data::Rows QuoteService::header(qint64 number) const
{
    return m_session.db().query(QStringLiteral("Select * from pacOrcam where c_paciente = :vpac"), {{kPac, number}});
}

data::Rows QuoteService::exams(qint64 number) const
{
    return m_session.db().query(QStringLiteral("Select * From orcam where c_paciente = :vpac order by codigo"),
                                {{kPac, number}});
}

data::Rows QuoteService::findExam(const QString &code) const
{
    const QString c = code.trimmed();
    // A blank code returns empty rows without a query, which addExam turns into unknownExam.
    if (c.isEmpty())
        return {};
    // upper on both sides matches regardless of case; ordering by id makes row 0 the oldest match
    // when codes repeat.
    return m_session.db().query(QStringLiteral("Select * from exame where upper(c_exame) = upper(:vexame) order by id"),
                                {{QStringLiteral("vexame"), c}});
}

void QuoteService::addExam(qint64 number, const QString &code)
{
    m_session.requireRight(kRight);
    const data::Rows exam = findExam(code);
    if (exam.isEmpty())
        throw common::Refusal(unknownExam());
    data::Db &db = m_session.db();
    // The header read, the exam insert and the header update share this one transaction, committed
    // only at the end.
    data::Transaction tx(db);
    // The header is read under a lock: two workstations adding to one quote add up both.
    const data::Rows head = tx.query(QStringLiteral("select nome, conv, preco, entrega from pacorcam "
                                                    "where c_paciente = :vpac with lock"),
                                     {{kPac, number}});
    // A header deleted elsewhere gives no row and is refused with gone() before anything is
    // inserted.
    if (head.isEmpty())
        throw common::Refusal(gone());
    // A plan code matching no CONVENIO row leaves valor empty instead of refusing.
    const data::Rows plan = tx.query(QStringLiteral("Select * From convenio where c_conv = :vcod"),
                                     {{QStringLiteral("vcod"), head.value(0, QStringLiteral("CONV"))}});
    // Priced exactly as the reception prices an ordered exam; no pair for the plan's
    // table leaves the value empty, which adds nothing.
    const QVariant valor = plan.isEmpty() ? QVariant()
                                          : catalog::ExamService::priceOf(exam, 0, plan.text(0, QStringLiteral("C_TAB")),
                                                                          plan.value(0, QStringLiteral("V_US")))
                                                .valor;
    tx.exec(QStringLiteral("insert into orcam (c_paciente, nome, c_exame, descricao, valor) "
                           "values (:vpac, :nome, :exame, :descricao, :valor)"),
            {{kPac, number},
             {QStringLiteral("nome"), head.value(0, QStringLiteral("NOME"))},
             {QStringLiteral("exame"), exam.value(0, QStringLiteral("C_EXAME"))},
             {QStringLiteral("descricao"), exam.text(0, QStringLiteral("NOME")).left(80)},
             {QStringLiteral("valor"), valor}});
    // ENTREGA only grows: header 3 and exam PRAZO 5 give 5, and a later exam with PRAZO 2 leaves
    // 5; removeExam never lowers it.
    const double entrega = std::max(head.value(0, QStringLiteral("ENTREGA")).toDouble(),
                                    exam.value(0, QStringLiteral("PRAZO")).toDouble());
    tx.exec(QStringLiteral("update pacorcam set entrega = :entrega, preco = coalesce(preco, 0) + :valor "
                           "where c_paciente = :vpac"),
            {{kPac, number}, {QStringLiteral("entrega"), entrega}, {QStringLiteral("valor"), valor.toDouble()}});
    tx.commit();
}

void QuoteService::removeExam(qint64 number, qint64 line)
{
    m_session.requireRight(kRight);
    data::Transaction tx(m_session.db());
    const data::Params key{{kPac, number}, {QStringLiteral("linha"), line}};
    // Locks the header row first, so this and addExam on the same quote run one after the other; a
    // missing header is not refused here.
    tx.query(QStringLiteral("select id from pacorcam where c_paciente = :vpac with lock"), {{kPac, number}});
    const data::Rows row = tx.query(QStringLiteral("select valor from orcam where c_paciente = :vpac and codigo = :linha"), key);
    if (row.isEmpty())
        return; // removed by another workstation meanwhile: nothing left to take off
    // The stored discount waits for the next "Calcular".
    tx.exec(QStringLiteral("update pacorcam set preco = coalesce(preco, 0) - :valor, saldo = coalesce(preco, 0) - :valor "
                           "where c_paciente = :vpac"),
            {{kPac, number}, {QStringLiteral("valor"), row.value(0, 0).toDouble()}});
    // By now PRECO 300 with an exam of 120 has become PRECO 180 and SALDO 180, whatever DESCONTO
    // holds; the exam row goes last, in the same transaction.
    tx.exec(QStringLiteral("delete from orcam where c_paciente = :vpac and codigo = :linha"), key);
    tx.commit();
}

QuoteTotals QuoteService::calculate(qint64 number, const QString &total, const QString &discount, DiscountKind kind)
{
    m_session.requireRight(kRight);
    // Only a blank discount gets invalidDiscount; a malformed one is refused by moneyOf, naming
    // its box.
    if (discount.trimmed().isEmpty())
        throw common::Refusal(invalidDiscount());
    QuoteTotals t;
    t.preco = moneyOf(total, QStringLiteral("Total (R$)"));
    const double typed = moneyOf(discount, QStringLiteral("Desconto"));
    // Percent: a total of 250 with 10 gives a discount of 25, rounded to cents. Value: the typed
    // amount is taken as it is.
    if (kind == DiscountKind::Percent) {
        if (typed > 100)
            throw common::Refusal(QStringLiteral("O desconto percentual vai de 0 a 100."));
        t.desconto = common::roundToCents(t.preco * typed / 100);
    } else {
        t.desconto = typed;
    }
    // Checked after conversion, so a 30 reais discount on a 25 reais total is refused whichever
    // kind was chosen.
    if (t.desconto > t.preco)
        throw common::Refusal(QStringLiteral("O desconto não pode ser maior que o total."));
    t.saldo = t.preco - t.desconto;
    // The typed total replaces PRECO, overwriting what addExam and removeExam accumulated.
    const int changed = m_session.db().exec(QStringLiteral("update pacorcam set preco = :preco, desconto = :desconto, "
                                                           "saldo = :saldo where c_paciente = :vpac"),
                                            {{kPac, number},
                                             {QStringLiteral("preco"), t.preco},
                                             {QStringLiteral("desconto"), t.desconto},
                                             {QStringLiteral("saldo"), t.saldo}});
    // No updated row means the header is gone, and the computed totals are not returned.
    if (changed == 0)
        throw common::Refusal(gone());
    return t;
}

void QuoteService::remove(qint64 number)
{
    m_session.requireRight(kRight);
    data::Transaction tx(m_session.db());
    // Header and exam rows are deleted in one transaction, so once it commits neither remains
    // without the other.
    tx.exec(QStringLiteral("delete from PACORCAM where c_paciente = :vcodigo "), {{QStringLiteral("vcodigo"), number}});
    tx.exec(QStringLiteral("delete from orcam where c_paciente = :vcodigo "), {{QStringLiteral("vcodigo"), number}});
    tx.commit();
}

reports::PrintJob QuoteService::printJob(qint64 number) const
{
    m_session.requireRight(kRight);
    data::Db &db = m_session.db();
    reports::PrintJob job;
    job.datasets.insert(QStringLiteral("frxOrcam"),
                        db.query(QStringLiteral("Select * From pacorcam join orcam on orcam.c_paciente = pacorcam.c_paciente "
                                                "where pacorcam.c_paciente = :vpac order by orcam.codigo"),
                                 {{kPac, number}}));
    // The inner join gives no row for a quote without exams, so a header alone is refused.
    if (job.datasets.value(QStringLiteral("frxOrcam")).isEmpty())
        throw common::Refusal(nothingToPrint());
    job.datasets.insert(QStringLiteral("frxLab"), m_session.laboratoryRecord());
    // The header keeps only the plan's code; the person reading the quote knows the name.
    job.datasets.insert(QStringLiteral("frxConv"),
                        db.query(QStringLiteral("Select nome From convenio where c_conv = :vcod"),
                                 {{QStringLiteral("vcod"), job.datasets.value(QStringLiteral("frxOrcam")).value(0, QStringLiteral("CONV"))}}));
    job.templatePath = m_session.templatePath(QStringLiteral("frOrcam.fr3"));
    job.title = QStringLiteral("Orçamento");
    return job;
}

} // namespace office
