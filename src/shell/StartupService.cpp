#include "shell/StartupService.h"

#include "common/Formats.h"
#include "common/Paths.h"
#include "data/DatabaseSetup.h"
#include "data/Db.h"
#include "session/Session.h"

#include <QRegularExpression>
#include <QDir>
#include <QSet>

#include <functional>
#include <optional>

#include <cmath>

namespace shell {

namespace {

// CONVENIO.C_CONV holds three characters: a rewritten code must still fit.
constexpr int kPlanCodeLength = 3;

} // namespace

QString StartupService::normalisePlanCode(const QString &code, bool *ok)
{
    // Only a plain number as a plan code is typed: digits, perhaps with a decimal comma.
    // A sign, an exponent ("1e5") or a dot keeps the code as it is.
    static const QRegularExpression plain(QStringLiteral("^\\d+(,\\d+)?$"));
    const QString t = code.trimmed();
    bool good = plain.match(t).hasMatch();
    double value = 0;
    if (good) {
        QLocale locale = common::brLocale();
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        value = locale.toDouble(t, &good);
    }
    if (ok)
        *ok = good;
    if (!good)
        return code;
    const qint64 n = qint64(std::llround(value)); // halves away from zero, as the "000" pattern rounds
    return QString::number(n).rightJustified(3, QLatin1Char('0'));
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
        // A plan whose code is no number, or would not fit, keeps it: stopping here would
        // leave the program without its laboratory record and rights.
        if (!ok || normal == code || normal.size() > kPlanCodeLength || codes.contains(normal))
            continue;
        db.exec(QStringLiteral("update convenio set c_conv = :vnovo where id = :vid"),
                {{QStringLiteral("vnovo"), normal}, {QStringLiteral("vid"), plans.value(i, QStringLiteral("ID"))}});
        codes.remove(code);
        codes.insert(normal);
    }
}

void StartupService::prepareDatabase(data::Db &db, const QString &rootFolder,
                                     const std::function<void(const QString &)> &progress)
{
    data::InitialValues initial;
    initial.progress = progress;
    initial.templateFolder = common::withTrailingSeparator(common::folder(rootFolder, QStringLiteral("relatorios")));
    const QString backupFolder = common::folder(rootFolder, QStringLiteral("backup"));
    initial.backupFile = QDir(backupFolder).filePath(QStringLiteral("KESTROVAFB17.FBK"));
    QDir().mkpath(initial.templateFolder);
    QDir().mkpath(backupFolder);
    data::DatabaseSetup::prepare(db, initial);
}

void StartupService::initialise(Session &session)
{
    data::Db &db = session.db();
    // Every step runs even when one before it failed: without the laboratory record and
    // the rights row every menu entry would be refused to every user. The first failure
    // is reported once all have run.
    std::optional<data::DbError> failure;
    auto step = [&](const std::function<void()> &run) {
        try {
            run();
        } catch (const data::DbError &e) {
            if (!failure)
                failure = e;
        }
    };
    step([&] { normalisePlanCodes(session); });
    step([&] { db.exec(QStringLiteral("delete from posto where co_posto is null")); });
    step([&] { session.loadLaboratory(); });
    step([&] { session.setPatientCount(db.scalarInt(QStringLiteral("select count(*) from paciente"))); });
    step([&] { session.loadRights(); });
    if (failure)
        throw *failure;
}

} // namespace shell
