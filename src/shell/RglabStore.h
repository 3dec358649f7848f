#pragma once

#include <QString>

namespace data { class Db; }

namespace shell {

// The laboratory-wide patient counter CODIGOS.CODLAB ("RGLAB").
class RglabStore
{
public:
    explicit RglabStore(data::Db &db) : m_db(db) {}

    // The counter as text; empty when the row or the value is missing.
    QString load();
    // Writes the counter with the laboratory's CODNET; creates the row when missing.
    void save(qint64 codlab, const QString &codnet);

private:
    data::Db &m_db;
};

} // namespace shell
