/*
 * Keeps the ASSINATURA rows. list puts active signatures first. add always creates an inactive
 * row, and among these methods only activate sets ATIVO to "S", so a new signature stays inactive
 * until activate is called for it. update and setFile rewrite the picture path, and remove deletes
 * the row by ID.
 */
#include "shell/SignatureStore.h"

#include "data/Db.h"

namespace shell {

data::Rows SignatureStore::list()
{
    return m_db.query(QStringLiteral("Select * from assinatura order by ativo desc, descricao asc"));
}

void SignatureStore::activate(int id)
{
    // Both statements or neither: a failure between them would leave no signature active.
    data::Transaction tx(m_db);
    // Every row is cleared first, so after commit only the chosen row is "S". An id matching no
    // row leaves none active.
    tx.exec(QStringLiteral("update assinatura set ativo = :vn "), {{QStringLiteral("vn"), QStringLiteral("N")}});
    tx.exec(QStringLiteral("update assinatura set ativo = :vn where id = :vid "),
            {{QStringLiteral("vn"), QStringLiteral("S")}, {QStringLiteral("vid"), id}});
    // Nothing is committed unless both statements ran without throwing.
    tx.commit();
}

int SignatureStore::add(const QString &descricao, const QString &arquivo, const QString &codnet)
{
    const data::Rows row = m_db.execReturning(
        QStringLiteral("insert into assinatura (descricao, arquivo, ativo, codnet) "
                       "values (:vdescricao, :varquivo, 'N', :vcodnet) returning id"),
        {{QStringLiteral("vdescricao"), descricao},
         {QStringLiteral("varquivo"), arquivo},
         {QStringLiteral("vcodnet"), codnet}});
    // The generated ID is the first column of the single RETURNING row.
    return row.value(0, 0).toInt();
}

void SignatureStore::update(int id, const QString &descricao, const QString &arquivo)
{
    m_db.exec(QStringLiteral("update assinatura set descricao = :vdescricao, arquivo = :varquivo where id = :vid"),
              {{QStringLiteral("vdescricao"), descricao}, {QStringLiteral("varquivo"), arquivo},
               {QStringLiteral("vid"), id}});
}

void SignatureStore::setFile(int id, const QString &arquivo)
{
    m_db.exec(QStringLiteral("update assinatura set arquivo = :varquivo where id = :vid"),
              {{QStringLiteral("varquivo"), arquivo}, {QStringLiteral("vid"), id}});
}

void SignatureStore::remove(int id)
{
    m_db.exec(QStringLiteral("delete from assinatura where id = :vid"), {{QStringLiteral("vid"), id}});
}

} // namespace shell
