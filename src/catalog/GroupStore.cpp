/*
 * Reads and writes exam groups: GRUPOS holds one row per group and GRUPO holds its members, linked
 * by the group's name text. Creating a group checks for an empty or duplicate name before
 * inserting. Deleting a group removes its members first and then the group, and the static remove
 * runs both deletes inside one Transaction.
 */
#include "catalog/GroupStore.h"

#include "data/Db.h"

namespace catalog {

data::Rows GroupStore::list(const QString &orderColumn, bool descending)
{
    // Only GRUPO and DESCRICAO, in any case, may order the list; anything else, including empty,
    // orders by descricao and ignores descending.
    const QString column = orderColumn.toUpper();
    const bool known = column == QStringLiteral("GRUPO") || column == QStringLiteral("DESCRICAO");
    return m_db.query(QStringLiteral("Select * from grupos order by ")
                      + (known ? column + (descending ? QStringLiteral(" desc") : QStringLiteral(" asc"))
                               : QStringLiteral("descricao")));
}

QString GroupStore::create(const QString &grupo, const QString &descricao, const QString &codnet)
{
    if (grupo.trimmed().isEmpty())
        return QStringLiteral("Dados incompletos");
    // The check and the insert both use the trimmed name, so " A " collides with "A". They are two
    // statements.
    if (m_db.scalarInt(QStringLiteral("Select count(*) from grupos where grupo = :vgrupo"),
                       {{QStringLiteral("vgrupo"), grupo.trimmed()}})
        > 0)
        return QStringLiteral("Já existe um grupo com este nome!");
    m_db.exec(QStringLiteral("insert into grupos (grupo, descricao, codnet) values (:vgrupo, :vdescricao, :vcodnet)"),
              {{QStringLiteral("vgrupo"), grupo.trimmed()},
               {QStringLiteral("vdescricao"), descricao.trimmed()},
               {QStringLiteral("vcodnet"), codnet}});
    // An empty string means success.
    return {};
}

data::Rows GroupStore::members(const QString &grupo)
{
    // Members are found by group name, not by the GRUPOS row's ID.
    return m_db.query(QStringLiteral("Select * from grupo where grupo = :vgrupo order by cod asc"),
                      {{QStringLiteral("vgrupo"), grupo}});
}

void GroupStore::addMember(const QString &grupo, const QString &exam, const QString &name, const QString &codnet)
{
    m_db.exec(QStringLiteral("insert into grupo (grupo, c_exame, descricao, codnet) "
                             "values (:vgrupo, :vexame, :vdescricao, :vcodnet)"),
              {{QStringLiteral("vgrupo"), grupo},
               {QStringLiteral("vexame"), exam},
               {QStringLiteral("vdescricao"), name},
               {QStringLiteral("vcodnet"), codnet}});
}

void GroupStore::removeMember(int id)
{
    m_db.exec(QStringLiteral("delete from grupo where id = :vid"), {{QStringLiteral("vid"), id}});
}

void GroupStore::removeMembersAndGroup(const QString &grupo)
{
    const data::Params params{{QStringLiteral("vgrupo"), grupo}};
    m_db.exec(QStringLiteral("delete from grupo where grupo = :vgrupo"), params);
    m_db.exec(QStringLiteral("delete from grupos where grupo = :vgrupo"), params);
}

void GroupStore::remove(data::Db &db, const QString &grupo)
{
    data::Transaction tx(db);
    // A Transaction serves as the Executor here, so both deletes run through it. commit is reached
    // only when neither delete throws.
    GroupStore(tx).removeMembersAndGroup(grupo);
    tx.commit();
}

} // namespace catalog
