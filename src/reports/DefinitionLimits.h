#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

namespace reports {

// Reference limits of an exam's definition line, for result lines printed without their own.
// The application implements it over the database ("select lim, lsm from define where
// c_exame = :vexame and controle = :vcontrole"); the engine itself never runs SQL.
class DefinitionLimits
{
public:
    virtual ~DefinitionLimits() = default;
    // LIM and LSM of the line, as read (null when empty); nullopt when there is no such line.
    virtual std::optional<std::pair<QVariant, QVariant>> limits(const QString &exam, const QString &control) = 0;
};

} // namespace reports
