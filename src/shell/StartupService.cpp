#include "shell/StartupService.h"

#include "common/Formats.h"
#include "data/Db.h"
#include "session/Session.h"

#include <QSet>

#include <cmath>

namespace shell {

QString StartupService::normalisePlanCode(const QString &code, bool *ok)
{
    QLocale locale = common::brLocale();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool good = false;
    const double value = locale.toDouble(code.trimmed(), &good);
    if (ok)
        *ok = good;
    if (!good)
        return code;
    const qint64 n = qint64(std::llround(value)); // halves away from zero, as the "000" pattern rounds
    const QString digits = QString::number(n < 0 ? -n : n).rightJustified(3, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

void StartupService::normalisePlanCodes(Session &session)
{
    data::Db &db = session.db();
    const data::Rows plans = db.query(QStringLiteral("Select * from convenio order by c_conv asc"));
    QSet<QString> codes;
    for (int i = 0; i < plans.size(); ++i)
        codes.insert(plans.text(i, QStringLiteral("C_CONV")));
    for (int i = 0; i < plans.size(); ++i) {
        const QString code = plans.text(i, QStringLiteral("C_CONV"));
        bool ok = false;
        const QString normal = normalisePlanCode(code, &ok);
        // A plan whose code is no number keeps it: stopping here would leave the
        // program without its laboratory record and rights.
        if (!ok || normal == code || codes.contains(normal))
            continue;
        db.exec(QStringLiteral("update convenio set c_conv = :vnovo where id = :vid"),
                {{QStringLiteral("vnovo"), normal}, {QStringLiteral("vid"), plans.value(i, QStringLiteral("ID"))}});
        codes.remove(code);
        codes.insert(normal);
    }
}

void StartupService::initialise(Session &session)
{
    data::Db &db = session.db();
    normalisePlanCodes(session);
    db.exec(QStringLiteral("delete from posto where co_posto is null"));
    session.loadLaboratory();
    session.setPatientCount(db.scalarInt(QStringLiteral("select count(*) from paciente")));
    session.loadRights();
}

} // namespace shell
