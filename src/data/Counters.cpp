#include "data/Counters.h"

#include "data/ConflictRetry.h"
#include "data/Db.h"

#include <limits>

namespace data {
namespace {

// How long a workstation keeps retrying after the holder of the row has committed.
constexpr int kPatienceMs = 3000;

// Runs an "update ... returning" until no other transaction stands in the way; a row
// held through a whole lock timeout ends it at once, in Portuguese.
qint64 raise(Db &db, const QString &sql, const Params &params, const QString &missing, const QString &numbering)
{
    ConflictRetry retry;
    retry.attempts = std::numeric_limits<int>::max();
    retry.patienceMs = kPatienceMs;
    retry.busy = [&](const DbError &e) {
        return DbError(QStringLiteral("Outra estação de trabalho está usando a numeração de %1 neste "
                                      "momento. Aguarde alguns segundos e tente novamente.")
                           .arg(numbering),
                       e.codes());
    };
    qint64 value = 0;
    retry.run(db, [&] {
        const Rows rows = db.execReturning(sql, params);
        if (rows.isEmpty())
            throw DbError(missing);
        value = rows.value(0, 0).toLongLong();
    });
    return value;
}

} // namespace

qint64 nextCounter(Db &db, Counter counter)
{
    // Column names are fixed here, never taken from outside.
    QString column;
    QString numbering;
    switch (counter) {
    case Counter::CodLab: column = QStringLiteral("CODLAB"); numbering = QStringLiteral("pacientes (RGLAB)"); break;
    case Counter::Orcam: column = QStringLiteral("ORCAM"); numbering = QStringLiteral("orçamentos"); break;
    case Counter::Empresa: column = QStringLiteral("EMPRESA"); numbering = QStringLiteral("empresas"); break;
    }
    return raise(db,
                 QStringLiteral("update codigos set %1 = coalesce(%1, 0) + 1 returning %1").arg(column),
                 {}, QStringLiteral("A tabela de contadores (CODIGOS) está vazia."), numbering);
}

qint64 nextPostNumber(Db &db, const QString &coPosto)
{
    return raise(db,
                 QStringLiteral("update posto set co_pacient = coalesce(co_pacient, 0) + 1 "
                                "where co_posto = :vposto returning co_pacient"),
                 {{QStringLiteral("vposto"), coPosto}},
                 QStringLiteral("Posto de coleta não encontrado: %1").arg(coPosto),
                 QStringLiteral("requisições do posto %1").arg(coPosto));
}

} // namespace data
