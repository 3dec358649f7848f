/*
 * Keeps the cash book in the CAIXA table: it lists a period's movements a page at a time, gathers
 * the six datasets of the two prints, deletes one movement together with its log row, and inserts
 * manual credits and debits. Each method that touches the database first checks its session right:
 * CAIXA, or EXCLUIR_CAIXA for deletion. A print reads the laboratory row once, then runs one
 * movements query for each remaining dataset, filtered by the forms of payment formsOf gives it.
 */
#include "office/CashBookService.h"

#include "common/Formats.h"
#include "common/UserError.h"
#include "data/ConflictRetry.h"
#include "data/Db.h"
#include "session/ActivityLog.h"
#include "session/Session.h"

namespace office {
namespace {

const QString kCaixa = QStringLiteral("CAIXA");
const QString kExcluirCaixa = QStringLiteral("EXCLUIR_CAIXA");
// Limits are compared with QString::size, so a 31-character document is refused before any
// database work.
constexpr int kDocSize = 30;
constexpr int kHistoricoSize = 200;

data::Params period(const QDate &from, const QDate &to)
{
    // The names match the :vdata and :fdata placeholders used by movements and query.
    return {{QStringLiteral("vdata"), from}, {QStringLiteral("fdata"), to}};
}

// One dataset of the prints: the period's movements of these forms of payment (all of
// them when none), in the list's order; the post-dated one carries its due date.
data::Rows movements(data::Executor &db, const QDate &from, const QDate &to, const QStringList &forms, bool withDueDate)
{
    data::Params params = period(from, to);
    QString sql = QStringLiteral("select data, doc, historico, credito, debito, forma");
    // Only the post-dated dataset asks for data_pre, its due date.
    if (withDueDate)
        sql += QStringLiteral(", data_pre");
    sql += QStringLiteral(" from caixa where data >= :vdata and data <= :fdata");
    // Each form gets its own numbered placeholder, e.g. {"DI", "CH"} adds "and forma in (:forma0,
    // :forma1)". An empty list adds no filter, so every form is read.
    if (!forms.isEmpty()) {
        QStringList names;
        for (int i = 0; i < forms.size(); ++i) {
            const QString name = QStringLiteral("forma%1").arg(i);
            names << u':' + name;
            params.insert(name, forms.at(i));
        }
        sql += QStringLiteral(" and forma in (") + names.join(QStringLiteral(", ")) + u')';
    }
    // The id breaks ties between movements of the same day and document, so the order is the same
    // on every read.
    return db.query(sql + QStringLiteral(" order by data, doc, id"), params);
}

} // namespace

const QStringList &CashBookService::datasetNames()
{
    // Built once on first call. The order matters: printJob reads frxLab separately and takes the
    // other five with mid(1).
    static const QStringList names{QStringLiteral("frxLab"),   QStringLiteral("frxCaixa"),
                                   QStringLiteral("frxCartao"), QStringLiteral("frxConv"),
                                   QStringLiteral("frxDinheiro"), QStringLiteral("frxPre")};
    return names;
}

QStringList CashBookService::formsOf(const QString &dataset)
{
    // The reception once wrote the card in lower case: both count as card.
    if (dataset == u"frxCartao")
        return {QStringLiteral("CA"), QStringLiteral("ca")};
    if (dataset == u"frxConv")
        return {QStringLiteral("CV")};
    if (dataset == u"frxDinheiro")
        return {QStringLiteral("DI"), QStringLiteral("CH")};
    if (dataset == u"frxPre")
        return {QStringLiteral("PR")};
    // frxCaixa, like any name not listed, gets no filter and so holds every form.
    return {};
}

void CashBookService::checkPeriod(const QDate &from, const QDate &to)
{
    // Only validity is checked, so a period whose start is after its end passes and simply finds
    // nothing.
    if (!from.isValid() || !to.isValid())
        throw common::Refusal(invalidPeriod());
}

data::PageQuery CashBookService::query(const QDate &from, const QDate &to) const
{
    m_session.requireRight(kCaixa);
    data::PageQuery q(QStringLiteral("caixa"), QStringLiteral("data >= :vdata and data <= :fdata"), period(from, to));
    q.setOrder({{QStringLiteral("DATA"), false}, {QStringLiteral("DOC"), false}});
    return q;
}

reports::PrintJob CashBookService::printJob(const QDate &from, const QDate &to, const QString &templateFile) const
{
    m_session.requireRight(kCaixa);
    if (!from.isValid() || !to.isValid())
        throw common::Refusal(invalidPrintPeriod());
    data::Db &db = m_session.db();
    reports::PrintJob job;
    job.templatePath = m_session.templatePath(templateFile);
    job.title = QStringLiteral("Caixa");
    // The laboratory rows do not depend on the period.
    job.datasets.insert(QStringLiteral("frxLab"), db.query(QStringLiteral("Select * from laborato")));
    for (const QString &name : datasetNames().mid(1))
        job.datasets.insert(name, movements(db, from, to, formsOf(name), name == u"frxPre"));
    // Only frxCaixa is checked because the other datasets are subsets of its rows. When it is
    // empty, they are empty too.
    if (job.datasets.value(QStringLiteral("frxCaixa")).isEmpty())
        throw common::Refusal(nothingToPrint());
    return job;
}

void CashBookService::remove(qint64 id)
{
    m_session.requireRight(kExcluirCaixa);
    // Two cashiers deleting one movement: the second waits for the first, then finds it gone
    // and says so, instead of writing a second log row for a deletion that did nothing.
    data::ConflictRetry retry;
    // The handler throws instead of returning, so a busy row reaches the user as the busy()
    // message.
    retry.busy = [](const data::DbError &) -> data::DbError { throw common::Refusal(busy()); };
    retry.run(m_session.db(), [&] {
        data::Transaction tx(m_session.db());
        // Reading the row inside the transaction with a lock makes a second deleting station wait
        // here until the first commits.
        const data::Rows row = tx.query(QStringLiteral("select data, doc, historico from caixa where id = :id with lock"),
                                        {{QStringLiteral("id"), id}});
        // Thrown before any write, so a movement already gone adds no log row.
        if (row.isEmpty())
            throw common::Refusal(alreadyDeleted());
        if (pauseAfterLock)
            pauseAfterLock();
        const QString historico = row.text(0, QStringLiteral("HISTORICO"));
        session::LogEntry entry = session::userEntry(m_session, QStringLiteral("Exclusão do caixa: ") + historico,
                                                     row.text(0, QStringLiteral("DOC")), historico);
        // The log is dated on the movement's day, so it is found with the day it changed.
        entry.data = row.value(0, QStringLiteral("DATA")).toDate();
        // The log row and the delete share tx and become visible together at commit.
        session::ActivityLog(tx).append(entry);
        tx.exec(QStringLiteral("delete from caixa where id = :id"), {{QStringLiteral("id"), id}});
        tx.commit();
    });
}

void CashBookService::post(const ManualMovement &movement)
{
    m_session.requireRight(kCaixa);
    if (!movement.date.isValid())
        throw common::Refusal(invalidPeriod());
    if (movement.documento.size() > kDocSize)
        throw common::Refusal(QStringLiteral("O documento tem mais de %1 caracteres.").arg(kDocSize));
    if (movement.historico.size() > kHistoricoSize)
        throw common::Refusal(QStringLiteral("O histórico tem mais de %1 caracteres.").arg(kHistoricoSize));
    bool ok = false;
    QString why;
    // The value is parsed first, so a malformed amount is reported with its reason before a blank
    // one is.
    const double value = common::parseMoney(movement.valor, &ok, &why);
    if (!ok)
        throw common::Refusal(QStringLiteral("Valor R$ inválido: ") + why);
    // A blank value is refused only for a typed movement; with no type, the amounts stay empty.
    if (movement.type != ManualMovement::Type::None && movement.valor.trimmed().isEmpty())
        throw common::Refusal(valueMissing());

    // Without a type the amounts and the form stay empty, as the book always kept them.
    QVariant credito, debito, forma;
    // A credit of 150 is stored as credito 150, debito 0, forma "DI". A debit of 150 is stored as
    // credito 0, debito 150, forma "CX".
    if (movement.type == ManualMovement::Type::Credit) {
        credito = value;
        debito = 0.0;
        forma = QStringLiteral("DI");
    } else if (movement.type == ManualMovement::Type::Debit) {
        credito = 0.0;
        debito = value;
        forma = QStringLiteral("CX");
    }
    // FATURADO is always written as 'N', and CODNET comes from the session's laboratory row.
    m_session.db().exec(QStringLiteral("insert into caixa (data, doc, historico, credito, debito, forma, faturado, codnet) "
                                       "values (:data, :doc, :historico, :credito, :debito, :forma, 'N', :codnet)"),
                        {{QStringLiteral("data"), movement.date},
                         {QStringLiteral("doc"), movement.documento},
                         {QStringLiteral("historico"), movement.historico},
                         {QStringLiteral("credito"), credito},
                         {QStringLiteral("debito"), debito},
                         {QStringLiteral("forma"), forma},
                         {QStringLiteral("codnet"), m_session.lab(QStringLiteral("CODNET"))}});
}

} // namespace office
