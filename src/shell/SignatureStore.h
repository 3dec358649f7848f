#pragma once

#include "data/Rows.h"

namespace data { class Db; }

namespace shell {

// The responsible professionals' signature pictures (ASSINATURA); one of them is active.
class SignatureStore
{
public:
    explicit SignatureStore(data::Db &db) : m_db(db) {}

    // "Select * from assinatura order by ativo desc, descricao asc".
    data::Rows list();
    // Makes the signature the only one with ATIVO "S", in one transaction.
    void activate(int id);
    // A new signature, inactive; returns its ID.
    int add(const QString &descricao, const QString &arquivo, const QString &codnet);
    // A new picture (and, when given, name) for a signature.
    void update(int id, const QString &descricao, const QString &arquivo);
    void setFile(int id, const QString &arquivo);
    void remove(int id);

private:
    data::Db &m_db;
};

} // namespace shell
