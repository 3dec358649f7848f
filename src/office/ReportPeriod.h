#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace office {

// The "Data Início" / "Data Final" pair of the period screens (stock movements, billing,
// statistics). Both days count.
struct ReportPeriod
{
    QDate from;
    QDate to;

    static QString invalid() { return QStringLiteral("digite uma data válida!"); }
    static QString reversed()
    {
        return QStringLiteral("A data inicial é posterior à data final. Corrija o período.");
    }

    // Refuses a blank or impossible day, and a start after the end: such a period would
    // print an empty report that looks like a month without movement.
    void check() const;
    // :idata and :fdata for the selections.
    QVariantMap params() const;
    // The report variables idata and fdata: the two days (pages print them dd/mm/yyyy).
    QVariantMap variables() const;
};

} // namespace office
