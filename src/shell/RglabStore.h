#pragma once

#include <QString>

namespace data { class Executor; }

namespace shell {

// The laboratory-wide patient counter CODIGOS.CODLAB ("RGLAB").
class RglabStore
{
public:
    explicit RglabStore(data::Executor &db) : m_db(db) {}

    // The counter as text; empty when the row or the value is missing.
    QString load();
    // Writes the laboratory's CODNET, and the counter when it differs from loaded (what
    // load() gave); creates the row when missing. The counter is written only if no other
    // station raised it since it was loaded: otherwise nothing is written and the result is false.
    bool save(qint64 codlab, const QString &loaded, const QString &codnet);

private:
    data::Executor &m_db;
};

} // namespace shell
