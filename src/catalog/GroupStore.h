#pragma once

#include "data/Rows.h"

#include <QString>

namespace data { class Db; class Executor; }

namespace catalog {

// Exam groups: GRUPOS (one row per group) and GRUPO (its members, by the group's name).
class GroupStore
{
public:
    explicit GroupStore(data::Executor &db) : m_db(db) {}

    data::Rows list(const QString &orderColumn = {}, bool descending = false);
    // Creates the group; returns the refusal to show instead when the name is empty or
    // already taken (two groups of one name would share one member list), else empty.
    QString create(const QString &grupo, const QString &descricao, const QString &codnet);

    data::Rows members(const QString &grupo);
    // A new member comes after the group's other members.
    void addMember(const QString &grupo, const QString &exam, const QString &name, const QString &codnet);
    void removeMember(int id);

    // The members, then the group.
    void removeMembersAndGroup(const QString &grupo);
    // The same in one transaction.
    static void remove(data::Db &db, const QString &grupo);

private:
    data::Executor &m_db;
};

} // namespace catalog
