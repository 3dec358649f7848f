#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace results {

// The warnings shown when a typed result falls outside its line's reference range. They
// never stop the line from being stored.
class RangeWarning
{
public:
    static QString below() { return QStringLiteral("Valor Inferior a Referência!"); }
    static QString above() { return QStringLiteral("Valor Superior a Referência!"); }

    // value as typed (decimal comma); lim and lsm as the definition line holds them, null
    // when it has none. Only a limit that exists is compared: a line without limits (or
    // with both at 0, which is how a line "without range" is often kept) warns of nothing,
    // since a warning there would only mislead whoever releases the exam. Text that is no
    // number ("REAGENTE") warns of nothing.
    static QStringList check(const QString &value, const QVariant &lim, const QVariant &lsm);
};

} // namespace results
