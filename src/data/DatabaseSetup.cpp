#include "data/DatabaseSetup.h"

#include "data/Db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The resource lives in a static library: it must be registered by hand.
static void registerDataResources()
{
    Q_INIT_RESOURCE(data);
}

namespace data {

QString DatabaseSetup::schemaScript()
{
    registerDataResources();
    QFile file(QStringLiteral(":/data/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("O script do banco de dados não está no programa."));
    // The script is kept in UTF-8 in the source tree; Db converts it to ISO8859_1.
    return QString::fromUtf8(file.readAll());
}

bool DatabaseSetup::prepare(Db &db, const InitialValues &initial)
{
    const ConnectionSettings &s = db.settings();
    if (s.host.isEmpty() && !QFileInfo::exists(s.database)) {
        QDir().mkpath(QFileInfo(s.database).absolutePath());
        Db::createDatabase(s);
    }
    db.open();
    const qint64 tables = db.scalarInt(QStringLiteral(
        "select count(*) from rdb$relations where coalesce(rdb$system_flag, 0) = 0"));
    if (tables > 0)
        return false;
    db.executeScript(schemaScript());
    seed(db, initial);
    return true;
}

bool DatabaseSetup::needsAdministrator(Db &db)
{
    return db.scalarInt(QStringLiteral("select count(*) from senhas")) == 0;
}

void DatabaseSetup::seed(Db &db, const InitialValues &initial)
{
    Transaction tx(db);
    if (tx.scalarInt(QStringLiteral("select count(*) from laborato")) == 0) {
        tx.exec(QStringLiteral(
                    "insert into laborato (titulo1, titulo2, codnet, labnet, estacao, relatorios, backup, ordem, "
                    "impressora, usar_logomarca, usar_assinatura, cabecalho, licenca) "
                    "values (:titulo1, :titulo2, :codnet, :labnet, 'CENTRAL', :relatorios, :backup, 'CADASTRO', "
                    ":impressora, '.', '.', 'X', :licenca)"),
                {{QStringLiteral("titulo1"), QStringLiteral("LABORATÓRIO DE ANÁLISES CLÍNICAS")},
                 {QStringLiteral("titulo2"), QString()},
                 {QStringLiteral("codnet"), initial.codnet},
                 {QStringLiteral("labnet"), QStringLiteral("LABORATORIO")},
                 {QStringLiteral("relatorios"), initial.templateFolder},
                 {QStringLiteral("backup"), initial.backupFolder},
                 {QStringLiteral("impressora"), QStringLiteral("Gráfica normal")},
                 {QStringLiteral("licenca"), QStringLiteral("LABORATÓRIO DE ANÁLISES CLÍNICAS")}});
    }
    if (tx.scalarInt(QStringLiteral("select count(*) from codigos")) == 0)
        tx.exec(QStringLiteral("insert into codigos (codlab, orcam, empresa, codnet) values (0, 0, 0, :codnet)"),
                {{QStringLiteral("codnet"), initial.codnet}});
    if (tx.scalarInt(QStringLiteral("select count(*) from prior")) == 0) {
        for (const char *item : {"U", "R", "I"})
            tx.exec(QStringLiteral("insert into prior (item) values (:item)"),
                    {{QStringLiteral("item"), QString::fromLatin1(item)}});
    }
    if (tx.scalarInt(QStringLiteral("select count(*) from posto")) == 0)
        tx.exec(QStringLiteral("insert into posto (co_posto, no_posto, co_pacient, codposto, codnet) "
                               "values ('001', 'LABORATÓRIO CENTRAL', 0, 1, :codnet)"),
                {{QStringLiteral("codnet"), initial.codnet}});
    tx.commit();
}

} // namespace data
