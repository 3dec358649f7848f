/*
 * Validates and stores the reception's quick registrations: a professional, a plan described from
 * a chosen price table, and the contacts of a plan. Each new row is stamped with the given network
 * code. Every query runs on the executor given at construction. The add and save methods take the
 * record by value and fill their own copy, so the caller's record is left as it was.
 */
#include "reception/QuickCatalogEntry.h"

#include "common/Formats.h"
#include "common/UserError.h"
#include "data/Executor.h"

namespace reception {

namespace {

bool hasText(const Record &record, const char *column)
{
    // A missing column reads as empty text, so absent and blank-only values are both refused.
    return !record.value(QString::fromLatin1(column)).toString().trimmed().isEmpty();
}

} // namespace

void QuickCatalogEntry::addProfessional(Record record, const QString &codnet)
{
    // Both checks run before any database call, so a refused record costs no query.
    if (!hasText(record, "NOME") || !hasText(record, "C_MEDI"))
        throw common::Refusal(professionalIncomplete());
    record.insert(QStringLiteral("CODNET"), codnet);
    insertRecord(m_db, QStringLiteral("medico"), record);
}

QString QuickCatalogEntry::nextPlanCode()
{
    // The last plan is the newest by ID, not the one with the highest code; a code that is not a
    // number reads as 0 and proposes "001".
    const data::Rows last = m_db.query(QStringLiteral("select first 1 c_conv from convenio order by id desc"));
    const qint64 code = last.isEmpty() ? 0 : last.text(0, QStringLiteral("C_CONV")).trimmed().toLongLong();
    // Three digits is only a minimum width: after "999" the proposal is "1000".
    return QStringLiteral("%1").arg(code + 1, 3, 10, QLatin1Char('0'));
}

data::Rows QuickCatalogEntry::priceTables()
{
    return m_db.query(QStringLiteral("select c_tab, descricao, tabtiss from tabpreco order by c_tab"));
}

void QuickCatalogEntry::addPlan(Record record, const QString &codnet)
{
    if (!hasText(record, "C_CONV") || !hasText(record, "NOME"))
        throw common::Refusal(planIncomplete());
    const QString us = record.value(QStringLiteral("V_US")).toString().trimmed();
    // An empty value is stored as null rather than zero; any other text must parse, or the refusal
    // carries the parser's reason.
    if (us.isEmpty()) {
        record.insert(QStringLiteral("V_US"), QVariant());
    } else {
        bool ok = false;
        QString why;
        const double value = common::parseNumber(us, &ok, &why);
        if (!ok)
            throw common::Refusal(QStringLiteral("Valor US inválido: %1").arg(why));
        record.insert(QStringLiteral("V_US"), value);
    }
    const data::Rows table = m_db.query(QStringLiteral("select tabtiss, descricao from tabpreco where c_tab = :vtab"),
                                        {{QStringLiteral("vtab"), record.value(QStringLiteral("C_TAB"))}});
    // A missing or unknown C_TAB leaves both the TISS table and its description null instead of
    // refusing the plan.
    record.insert(QStringLiteral("TABELATISS"), table.isEmpty() ? QVariant() : table.value(0, QStringLiteral("TABTISS")));
    record.insert(QStringLiteral("TABELA_DESCRICAO"),
                  table.isEmpty() ? QVariant() : table.value(0, QStringLiteral("DESCRICAO")));
    record.insert(QStringLiteral("CODNET"), codnet);
    insertRecord(m_db, QStringLiteral("convenio"), record);
}

data::Rows QuickCatalogEntry::contacts(const QString &plan)
{
    return m_db.query(QStringLiteral("Select * from contato where c_conv = :vconv order by nome, id"),
                      {{QStringLiteral("vconv"), plan}});
}

QVariant QuickCatalogEntry::saveContact(const QVariant &id, Record record, const QString &plan, const QString &codnet)
{
    if (!hasText(record, "NOME"))
        throw common::Refusal(planIncomplete());
    record.insert(QStringLiteral("C_CONV"), plan);
    // Only a new contact gets CODNET; the update leaves whatever stamp the row already has.
    if (id.isNull()) {
        record.insert(QStringLiteral("CODNET"), codnet);
        const data::Rows added = m_db.execReturning(
            QStringLiteral("insert into contato (c_conv, nome, setor, func, tel1, tel2, tel3, e_mail, codnet) values "
                           "(:C_CONV, :NOME, :SETOR, :FUNC, :TEL1, :TEL2, :TEL3, :E_MAIL, :CODNET) returning id"),
            record);
        return added.value(0, 0);
    }
    record.insert(QStringLiteral("kid"), id);
    m_db.exec(QStringLiteral("update contato set c_conv = :C_CONV, nome = :NOME, setor = :SETOR, func = :FUNC, "
                             "tel1 = :TEL1, tel2 = :TEL2, tel3 = :TEL3, e_mail = :E_MAIL where id = :kid"),
              record);
    return id;
}

void QuickCatalogEntry::removeContact(const QVariant &id)
{
    m_db.exec(QStringLiteral("delete from contato where id = :vid"), {{QStringLiteral("vid"), id}});
}

} // namespace reception
