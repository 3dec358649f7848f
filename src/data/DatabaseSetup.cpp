#include "data/DatabaseSetup.h"

#include "data/Db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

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

namespace {

// The tables the schema script creates, by name.
QStringList tablesOfScript(const QString &script)
{
    QStringList names;
    static const QRegularExpression create(QStringLiteral("CREATE\\s+TABLE\\s+(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (auto it = create.globalMatch(script); it.hasNext();)
        names << it.next().captured(1).toUpper();
    return names;
}

// A database of an older installation keeps some columns too narrow for what is written
// into them now: passwords as hashes, and the patient number copied into an appointment.
// The names are the program's own, never typed.
void widenColumn(Db &db, const QString &table, const QString &column, int width)
{
    const qint64 current = db.scalarInt(QStringLiteral(
        "select f.rdb$character_length from rdb$relation_fields rf join rdb$fields f "
        "on f.rdb$field_name = rf.rdb$field_source "
        "where rf.rdb$relation_name = :t and rf.rdb$field_name = :c"), {{QStringLiteral("t"), table}, {QStringLiteral("c"), column}});
    if (current > 0 && current < width)
        db.executeScript(QStringLiteral("alter table %1 alter %2 type varchar(%3);").arg(table, column).arg(width));
}

// The indexes the schema script creates, by name, each with its statement.
QList<std::pair<QString, QString>> indexesOfScript(const QString &script)
{
    QList<std::pair<QString, QString>> indexes;
    static const QRegularExpression create(QStringLiteral("CREATE\\s+(?:(?:ASC|ASCENDING|DESC|DESCENDING)\\s+)?"
                                                          "INDEX\\s+(\\w+)[^;]*;"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (auto it = create.globalMatch(script); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        indexes.append({m.captured(1).toUpper(), m.captured(0)});
    }
    return indexes;
}

// Lists of a database made by an older version would read without the indexes this
// version pages on: each one missing is built now, once (seconds on a large laboratory).
void createMissingIndexes(Db &db, const QString &script, const std::function<void(const QString &)> &progress)
{
    // Every start passes here: the existing names are read once.
    const Rows existing = db.query(QStringLiteral("select trim(rdb$index_name) from rdb$indices"));
    QSet<QString> names;
    for (int i = 0; i < existing.size(); ++i)
        names.insert(Rows::textOf(existing.value(i, 0)));
    QList<std::pair<QString, QString>> missing;
    for (const auto &index : indexesOfScript(script))
        if (!names.contains(index.first))
            missing.append(index);
    for (int i = 0; i < missing.size(); ++i) {
        if (progress)
            progress(QStringLiteral("Atualizando o banco de dados: índice %1 de %2 (%3)…")
                         .arg(i + 1)
                         .arg(missing.size())
                         .arg(missing.at(i).first));
        db.executeScript(missing.at(i).second);
    }
}

// A function or trigger of the script, with its own terminator, ready to run alone.
QString psqlBlock(const QString &script, const QString &kind, const QString &name)
{
    const QRegularExpression block(QStringLiteral("CREATE\\s+%1\\s+%2\\b.*?END\\^").arg(kind, name),
                                   QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = block.match(script);
    if (!m.hasMatch())
        throw DbError(QStringLiteral("O script do banco de dados não traz %1.").arg(name));
    return QStringLiteral("SET TERM ^ ;\n") + m.captured(0) + QStringLiteral("\nSET TERM ; ^\n");
}

bool exists(Db &db, const QString &sql, const QString &name)
{
    return db.scalarInt(sql, {{QStringLiteral("n"), name}}) > 0;
}

// Names are listed in alphabetical order by a key the database keeps beside them
// (NOME_ORDEM, see the script). A database made by an older version gets the function,
// the key columns and their triggers now, and the keys of the rows it holds, once; the
// indexes on the keys follow with the other missing indexes.
void addNameOrderKeys(Db &db, const QString &script, const std::function<void(const QString &)> &progress)
{
    if (!exists(db, QStringLiteral("select count(*) from rdb$functions where rdb$function_name = :n"),
                QStringLiteral("ORDEM_ALFABETICA")))
        db.executeScript(psqlBlock(script, QStringLiteral("FUNCTION"), QStringLiteral("ORDEM_ALFABETICA")));
    static const QRegularExpression trigger(QStringLiteral("CREATE TRIGGER (TRG_\\w+_NOME_ORDEM) FOR (\\w+)"));
    for (auto it = trigger.globalMatch(script); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1), table = m.captured(2);
        if (exists(db, QStringLiteral("select count(*) from rdb$triggers where rdb$trigger_name = :n"), name))
            continue;
        const qint64 width = db.scalarInt(
            QStringLiteral("select f.rdb$character_length from rdb$relation_fields rf join rdb$fields f "
                           "on f.rdb$field_name = rf.rdb$field_source "
                           "where rf.rdb$relation_name = :t and rf.rdb$field_name = 'NOME'"),
            {{QStringLiteral("t"), table}});
        if (db.scalarInt(QStringLiteral("select count(*) from rdb$relation_fields where rdb$relation_name = :t "
                                        "and rdb$field_name = 'NOME_ORDEM'"),
                         {{QStringLiteral("t"), table}})
            == 0)
            db.executeScript(QStringLiteral("alter table %1 add NOME_ORDEM varchar(%2);")
                                 .arg(table, QString::number(std::max<qint64>(width, 1))));
        if (progress)
            progress(QStringLiteral("Atualizando o banco de dados: ordem alfabética de %1…").arg(table));
        // Keys first, then the trigger: a start stopped in between fills what is left next time.
        db.exec(QStringLiteral("update %1 set nome_ordem = ordem_alfabetica(nome) "
                               "where nome is not null and nome_ordem is null")
                    .arg(table));
        db.executeScript(psqlBlock(script, QStringLiteral("TRIGGER"), name));
    }
}

} // namespace

bool DatabaseSetup::prepare(Db &db, const InitialValues &initial)
{
    const ConnectionSettings &s = db.settings();
    if (s.host.isEmpty() && !QFileInfo::exists(s.database)) {
        QDir().mkpath(QFileInfo(s.database).absolutePath());
        Db::createDatabase(s);
    }
    db.open();
    const QString script = schemaScript();
    const qint64 tables = db.scalarInt(QStringLiteral(
        "select count(*) from rdb$relations where coalesce(rdb$system_flag, 0) = 0"));
    const bool created = tables == 0;
    if (created) {
        db.executeScript(script);
    } else {
        // A first start that stopped half-way leaves some tables only: say so rather
        // than fail later on a missing table.
        QStringList missing;
        for (const QString &table : tablesOfScript(script))
            if (db.scalarInt(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = :t"),
                             {{QStringLiteral("t"), table}})
                == 0)
                missing << table;
        if (!missing.isEmpty())
            throw DbError(QStringLiteral("O banco de dados está incompleto: faltam as tabelas %1. "
                                         "Apague o arquivo %2 para que ele seja criado de novo, "
                                         "ou restaure um backup.")
                              .arg(missing.join(QStringLiteral(", ")), s.database));
        widenColumn(db, QStringLiteral("SENHAS"), QStringLiteral("SENHA"), 200);
        widenColumn(db, QStringLiteral("AGENDA"), QStringLiteral("PACIENTE"), 15);
        addNameOrderKeys(db, script, initial.progress);
        createMissingIndexes(db, script, initial.progress);
    }
    // Each single row is written only where it is missing.
    seed(db, initial);
    return created;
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
                 {QStringLiteral("backup"), initial.backupFile},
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
