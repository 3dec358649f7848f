#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace exchange {

// One pending requisition as an order writer needs it: its PACIENTE row and the rows of
// its exams for the laboratory (upper-case column names, as the queries return them).
struct OrderRequisition
{
    QVariantMap paciente;
    QList<QVariantMap> exams;
};

// What one order file holds: the laboratory record (account codes), the moment of the
// export, the file stem and the pending requisitions in CODIGO_INT order.
struct OrderBatch
{
    QVariantMap laboratory;
    QDateTime now;
    QString stem;
    QList<OrderRequisition> requisitions;
};

// A column of a row as text; NULL and a missing column are empty.
QString textOf(const QVariantMap &row, const char *column);
// A date column in the given format; empty when NULL.
QString dateOf(const QVariantMap &row, const char *column, const QString &format);

} // namespace exchange
