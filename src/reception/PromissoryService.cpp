/*
 * Composes, numbers, stores, lists and prints promissory notes for a requisition. compose checks
 * the typed values and builds the note's columns; save numbers it and inserts it in one
 * transaction; read and list return stored notes; job turns one note into the single-row dataset
 * of the report frpromo.fr3.
 */
#include "reception/PromissoryService.h"

#include "reception/RequisitionStore.h"

#include "common/AmountInWords.h"
#include "common/Formats.h"
#include "common/UserError.h"
#include "data/Db.h"
#include "session/Session.h"

namespace reception {

namespace {
// The note's columns, in the order that read copies them and job lays them out.
const QStringList kColumns{u"ID"_qs,        u"CODIGOINT"_qs,  u"PACIENTE"_qs,          u"NOME"_qs,
                           u"VALOR"_qs,     u"VALOREXTENSO"_qs, u"VENCIMENTO"_qs,      u"VENCIMENTOEXTENSO"_qs,
                           u"DATA"_qs,      u"DATAEXTENSO"_qs, u"CPF"_qs,              u"CIDADEUF"_qs,
                           u"ENDERECO"_qs,  u"EMITENTE"_qs,   u"PARA"_qs,              u"PARACNPJ"_qs};

// The columns list accepts for ordering, since the chosen name is pasted into the SQL text.
const QStringList kSortable{u"CODIGOINT"_qs, u"NOME"_qs, u"VALOR"_qs, u"VENCIMENTO"_qs, u"DATA"_qs, u"PACIENTE"_qs};

int highestNumber(data::Executor &db)
{
    return int(db.scalarInt(QStringLiteral("select coalesce(max(id), 0) from promissoria")));
}
} // namespace

// Day, the month's name in the Brazilian locale and year, with two spaces around the first two
// "de"; dateInWords gives the same with single spaces.
QString PromissoryService::dueDateInWords(const QDate &date)
{
    return QStringLiteral("%1  de  %2  de %3")
        .arg(date.day())
        .arg(common::brLocale().monthName(date.month()))
        .arg(date.year());
}

QString PromissoryService::dateInWords(const QDate &date)
{
    return QStringLiteral("%1 de %2 de %3").arg(date.day()).arg(common::brLocale().monthName(date.month())).arg(date.year());
}

// Computed without a transaction: save numbers the note again inside its own, so the two numbers
// differ when another note is saved in between.
int PromissoryService::nextNumber()
{
    return highestNumber(m_session.db()) + 1;
}

QVariantMap PromissoryService::compose(const QString &codigoInt, const Typed &typed, int number, const QDate &today)
{
    if (!typed.vencimento.isValid())
        throw common::Refusal(QStringLiteral("Informe uma data de vencimento válida."));
    // The negated test also refuses a NaN value; the upper bound is common::kMoneyCeiling.
    if (!(typed.valor > 0) || typed.valor > common::kMoneyCeiling)
        throw common::Refusal(QStringLiteral("Informe o valor da nota: maior que zero e até %1.")
                                    .arg(common::formatMoneyGrouped(common::kMoneyCeiling)));
    const Record requisition = RequisitionStore(m_session.db()).read(codigoInt);
    if (requisition.isEmpty())
        throw common::Refusal(QStringLiteral("Requisição não encontrada: %1").arg(codigoInt));
    const QString nome = requisition.value(QStringLiteral("NOME")).toString();
    return {{u"ID"_qs, number},
            {u"CODIGOINT"_qs, codigoInt},
            {u"PACIENTE"_qs, requisition.value(QStringLiteral("PACIENTE"))},
            {u"NOME"_qs, nome},
            {u"VALOR"_qs, common::formatMoney(typed.valor)},
            {u"VALOREXTENSO"_qs, common::amountInWords(common::roundToCents(typed.valor)).toUpper()},
            {u"VENCIMENTO"_qs, typed.vencimento},
            {u"VENCIMENTOEXTENSO"_qs, dueDateInWords(typed.vencimento)},
            {u"DATA"_qs, common::formatDate(today)},
            {u"DATAEXTENSO"_qs, typed.cidadeUf + QStringLiteral(" - ") + dateInWords(today)},
            {u"CPF"_qs, typed.cpf},
            {u"CIDADEUF"_qs, typed.cidadeUf},
            {u"ENDERECO"_qs, typed.endereco},
            {u"EMITENTE"_qs, nome},
            {u"PARA"_qs, m_session.lab(QStringLiteral("LICENCA"))},
            {u"PARACNPJ"_qs, m_session.lab(QStringLiteral("CNPJ"))}};
}

int PromissoryService::save(const QString &codigoInt, const Typed &typed)
{
    // Composed with number 0 and checked before the transaction opens; ID is replaced by the
    // number drawn inside it.
    QVariantMap note = compose(codigoInt, typed, 0, QDate::currentDate());
    data::Transaction tx(m_session.db());
    const int number = highestNumber(tx) + 1;
    note.insert(QStringLiteral("ID"), number);
    insertRecord(tx, QStringLiteral("promissoria"), note);
    tx.commit();
    return number;
}

QVariantMap PromissoryService::read(int number)
{
    const data::Rows rows = m_session.db().query(QStringLiteral("Select * from promissoria where id = :vid"),
                                                 {{QStringLiteral("vid"), number}});
    QVariantMap note;
    // An unknown number gives an empty map; only the columns in kColumns are copied.
    if (!rows.isEmpty())
        for (const QString &column : kColumns)
            note.insert(column, rows.value(0, column));
    return note;
}

data::Rows PromissoryService::list(const QString &orderColumn, bool descending)
{
    // An unknown column falls back to NAME order; ID always breaks ties in ascending order, even
    // when descending.
    const QString order = kSortable.contains(orderColumn) ? orderColumn : QStringLiteral("nome");
    return m_session.db().query(QStringLiteral("Select * from promissoria order by %1%2, id")
                                    .arg(order, descending ? QStringLiteral(" desc") : QString()));
}

reports::PrintJob PromissoryService::job(const QVariantMap &note) const
{
    data::Rows rows(kColumns);
    QVariantList values;
    for (const QString &column : kColumns)
        values << note.value(column);
    rows.append(values);
    reports::PrintJob job;
    job.templatePath = m_session.templatePath(QStringLiteral("frpromo.fr3"));
    job.title = QStringLiteral("Nota Promissória");
    job.datasets.insert(QStringLiteral("protocolo"), rows);
    // A note without an ID gives 0, so the file is named "PROMISSORIA0.pdf".
    job.pdfFileName = QStringLiteral("PROMISSORIA%1.pdf").arg(note.value(QStringLiteral("ID")).toInt());
    return job;
}

} // namespace reception
