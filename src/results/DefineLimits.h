#pragma once

#include "reports/DefinitionLimits.h"

namespace data { class Db; }

namespace results {

// The reference limits of an exam's report line as the catalog defines them (DEFINE),
// for result lines printed without limits of their own.
class DefineLimits : public reports::DefinitionLimits
{
public:
    explicit DefineLimits(data::Db &db) : m_db(db) {}
    std::optional<std::pair<QVariant, QVariant>> limits(const QString &exam, const QString &control) override;

private:
    data::Db &m_db;
};

} // namespace results
