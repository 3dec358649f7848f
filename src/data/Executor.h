#pragma once

#include "data/Rows.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace data {

// Parameter values by name, without the colon ("vcod" for ":vcod"); names ignore case.
// A null QVariant, and an invalid date or time, is SQL NULL; an empty QString is ''.
// QString, integers, bool, double, QDate, QTime, QDateTime and QByteArray (binary) are
// sent as such and the server converts them to the column type; any other type is
// refused. PSQL blocks (EXECUTE BLOCK) cannot go through here: their ":variables"
// would be taken for parameters.
using Params = QVariantMap;

// Runs statements: the connection itself (each call committed on its own) or a
// Transaction (every call shares its fate). Stores take an Executor, so one method
// serves a single save and a step of a multi-step write alike.
class Executor
{
public:
    virtual ~Executor() = default;

    virtual Rows query(const QString &sql, const Params &params = {}) = 0;
    // Runs a statement; returns the rows it affected.
    virtual int exec(const QString &sql, const Params &params = {}) = 0;
    // Like exec() for "... returning ..." statements; returns the returned row(s).
    virtual Rows execReturning(const QString &sql, const Params &params = {}) = 0;

    // First column of the first row; null when there is no row.
    QVariant scalar(const QString &sql, const Params &params = {});
    // The same as an integer (0 when there is no row or it is NULL).
    qint64 scalarInt(const QString &sql, const Params &params = {});
};

} // namespace data
