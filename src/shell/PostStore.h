#pragma once

#include "data/Rows.h"

#include <QVariant>

namespace data { class Executor; }

namespace shell {

// One collection post as the posts screen edits it.
struct PostRecord
{
    int id = 0;       // 0 while the row is not in the database yet
    QString coPosto;  // "Código"
    QString noPosto;  // "Descrição"
    QString numeracao; // "Numeração" (CO_PACIENT) as typed
    QVariant codPosto; // the post number; null when none was given
    QVariant loadedCoPacient; // CO_PACIENT as it was read, to tell whether it moved since
};

// Collection posts (POSTO).
class PostStore
{
public:
    explicit PostStore(data::Executor &db) : m_db(db) {}

    // "Select * from posto order by no_posto".
    data::Rows list();
    static PostRecord record(const data::Rows &rows, int row);
    // The number of a new post: the post number of the last post of the list (the last
    // by description) plus one, whatever numbers other posts have.
    static int nextNumber(const data::Rows &list);
    // "Código", "Descrição" and a numeric "Numeração" are required.
    static bool isComplete(const PostRecord &post);
    // Inserts or updates with the laboratory's CODNET; sets id on insert. CO_PACIENT is
    // written only when "Numeração" was changed, and only if no other station raised it
    // since it was read: otherwise nothing is written and the result is false.
    bool save(PostRecord &post, const QString &codnet);
    void remove(int id);

private:
    data::Executor &m_db;
};

} // namespace shell
