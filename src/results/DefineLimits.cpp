/*
 * Looks up an exam's DEFINE line by its numeric CONTROLE and answers its LIM and LSM as a pair, or
 * nothing when the control is not a whole number or no line matches.
 */
#include "results/DefineLimits.h"

#include "data/Db.h"

namespace results {

std::optional<std::pair<QVariant, QVariant>> DefineLimits::limits(const QString &exam, const QString &control)
{
    bool numeric = false;
    const int controle = control.trimmed().toInt(&numeric);
    if (!numeric) // CONTROLE is a number: any other text names no line
        return std::nullopt;
    const data::Rows rows = m_db.query(QStringLiteral("select lim, lsm from define where c_exame = :vexame and controle = :vcontrole"),
                                       {{QStringLiteral("vexame"), exam}, {QStringLiteral("vcontrole"), controle}});
    if (rows.isEmpty())
        return std::nullopt;
    // Only the first returned row is used.
    return std::make_pair(rows.value(0, 0), rows.value(0, 1));
}

} // namespace results
