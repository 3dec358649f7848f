#pragma once

#include "reports/DefinitionLimits.h"

namespace data { class Executor; }

namespace results {

// The reference limits of an exam's report line as the catalog defines them (DEFINE),
// for result lines printed without limits of their own.
class DefineLimits : public reports::DefinitionLimits
{
public:
    explicit DefineLimits(data::Executor &db) : m_db(db) {}
    std::optional<std::pair<QVariant, QVariant>> limits(const QString &exam, const QString &control) override;

private:
    data::Executor &m_db;
};

} // namespace results
