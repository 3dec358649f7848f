/*
 * Copies a seeded laboratory's newest paid requisitions into the PACIENTE, RESULTDIA, RESULT and
 * CAIXA tables under new prefixed codes and new dates. For each table, copiedColumns reads the
 * updatable columns from the system catalogue and builds an insert-select in which the key, the
 * date and any listed extra columns come from parameters. ensureIn then runs those statements once
 * per source requisition and per table, inside one transaction. A first count of prefixed PACIENTE
 * rows lets a finished copy of the right size be reused.
 */
#include "CopiedWork.h"

#include "data/Db.h"

#include <QStringList>

namespace bench {
namespace {

// The columns of table but its generated key, and the select list copying them where the
// replaced columns take a parameter named after them instead.
struct CopiedColumns
{
    QString names, select;
};

// Reads the updatable non-ID columns in position order. Each replaced column becomes a lowercase
// parameter, so with replaced = {CODIGO_INT, DATA} a select list like "CODIGO_INT, DATA, X" turns
// into ":codigo_int, :data, X".
CopiedColumns copiedColumns(data::Db &db, const QString &table, const QStringList &replaced)
{
    const data::Rows fields = db.query(QStringLiteral(
        "select trim(rdb$field_name) as name from rdb$relation_fields where rdb$relation_name = :t "
        "and rdb$field_name <> 'ID' and rdb$update_flag = 1 order by rdb$field_position"), {{QStringLiteral("t"), table}});
    QStringList names, select;
    for (int i = 0; i < fields.size(); ++i) {
        const QString name = fields.text(i, QStringLiteral("NAME"));
        if (name == QStringLiteral("NOME_ORDEM"))
            continue; // kept by the table's trigger
        names << name;
        select << (replaced.contains(name) ? QLatin1Char(':') + name.toLower() : name);
    }
    return {names.join(QStringLiteral(", ")), select.join(QStringLiteral(", "))};
}

} // namespace

void CopiedWork::ensureIn(data::Db &db) const
{
    const data::Rows present = db.query(QStringLiteral("select count(*) as n from paciente where codigo_int starting with :p"),
                                        {{QStringLiteral("p"), prefix}});
    // Only an exact match counts as done; any other number of prefixed requisitions, a partial
    // copy included, leads to a full redo.
    if (present.value(0, QStringLiteral("N")).toInt() == requisitions)
        return;
    // The sources are the newest paid requisitions whose codes start with '0', newest day first
    // and the highest code first within a day.
    const data::Rows sources = db.query(QStringLiteral(
        "select first %1 codigo_int from paciente where pago = 'SIM' and codigo_int starting with '0' "
        "order by d_cadastro desc, codigo_int desc").arg(requisitions));
    struct Copied
    {
        QString table, key, date;
        QStringList extra;
    };
    const QList<Copied> tables{{QStringLiteral("PACIENTE"), QStringLiteral("CODIGO_INT"), QStringLiteral("D_CADASTRO"),
                                {QStringLiteral("LIBERADO"), QStringLiteral("IMPRESSO")}},
                               {QStringLiteral("RESULTDIA"), QStringLiteral("CODIGO_INT"), QStringLiteral("DATA"), {}},
                               {QStringLiteral("RESULT"), QStringLiteral("CODIGO_INT"), QStringLiteral("DATA"), {}},
                               {QStringLiteral("CAIXA"), QStringLiteral("DOC"), QStringLiteral("DATA"), {}}};
    data::Transaction tx(db);
    QStringList statements;
    for (const Copied &t : tables) {
        // Removes earlier copies with this prefix before copying, so a redo replaces them instead
        // of adding duplicates.
        tx.exec(QStringLiteral("delete from %1 where %2 starting with :p").arg(t.table, t.key), {{QStringLiteral("p"), prefix}});
        const CopiedColumns c = copiedColumns(db, t.table, QStringList{t.key, t.date} + t.extra);
        // "id + 0": ordered after the key's index found the rows; "order by id" would walk
        // the whole table in key order instead.
        statements << QStringLiteral("insert into %1 (%2) select %3 from %1 where %4 = :src order by id + 0")
                          .arg(t.table, c.names, c.select, t.key);
    }
    for (int i = 0; i < sources.size(); ++i) {
        // The copy's code is the prefix plus the one-based number padded to seven digits: prefix
        // "DIA-" and i = 0 give "DIA-0000001".
        const QString copy = prefix + QStringLiteral("%1").arg(i + 1, 7, 10, QLatin1Char('0'));
        // Spreads the copies over the days in turn: with days = 3, copies 0, 1, 2 and 3 fall on
        // first, first + 1, first + 2 and first again.
        const QDate day = first.addDays(i % days);
        for (int k = 0; k < tables.size(); ++k) {
            // The parameter names are lowercased to match the ":name" placeholders that
            // copiedColumns wrote into the select list.
            data::Params p{{QStringLiteral("src"), sources.text(i, QStringLiteral("CODIGO_INT"))},
                           {tables[k].key.toLower(), copy},
                           {tables[k].date.toLower(), day}};
            for (const QString &extra : tables[k].extra)
                p.insert(extra.toLower(), QVariant()); // the copies wait to be released and printed
            // statements was built in the same order as tables, so index k pairs each statement
            // with its table's key and date.
            tx.exec(statements[k], p);
        }
    }
    // The deletes and all inserts are committed together at this single point.
    tx.commit();
}

} // namespace bench
