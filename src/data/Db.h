#pragma once

#include "data/ConnectionSettings.h"
#include "data/DbError.h"
#include "data/Rows.h"

#include <QString>
#include <QVariantMap>

#include <memory>

namespace data {

// Parameter values by name, without the colon ("vcod" for ":vcod"); names ignore case.
// A null QVariant, and an invalid date or time, is SQL NULL; an empty QString is ''.
// QString, integers, bool, double, QDate, QTime, QDateTime and QByteArray (binary) are
// sent as such and the server converts them to the column type; any other type is
// refused. PSQL blocks (EXECUTE BLOCK) cannot go through here: their ":variables"
// would be taken for parameters.
using Params = QVariantMap;

class Transaction;

// The process's one connection to the Firebird database.
//
// Reads run in a read-only read-committed transaction that ends as soon as the rows
// are copied out; writes run in a read-committed transaction with a lock timeout and
// commit at once, unless they go through a Transaction. Text travels as ISO8859_1: a
// character outside it is refused with a DbError instead of being mangled.
class Db
{
public:
    explicit Db(ConnectionSettings settings);
    ~Db();
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    const ConnectionSettings &settings() const;

    // Attaches if not attached yet; every query calls it, so the connection opens on first use.
    void open();
    bool isOpen() const;
    void close();

    Rows query(const QString &sql, const Params &params = {});
    // Runs a statement in its own committed transaction; returns the rows it affected.
    int exec(const QString &sql, const Params &params = {});
    // Like exec() for "... returning ..." statements; returns the returned row(s).
    Rows execReturning(const QString &sql, const Params &params = {});
    // First column of the first row as an integer (0 when there is no row or it is NULL).
    qint64 scalarInt(const QString &sql, const Params &params = {});
    QVariant scalar(const QString &sql, const Params &params = {});

    // Runs a DDL script (SET TERM aware), committing each statement as isql does.
    void executeScript(const QString &script);

    // Seconds a write waits for a row another workstation holds before giving up.
    void setLockTimeout(int seconds);

    // Creates an empty database file with character set ISO8859_1.
    static void createDatabase(const ConnectionSettings &settings);

    struct Impl;

private:
    friend class Transaction;
    std::unique_ptr<Impl> d;
};

// A multi-statement write: rolls back on destruction unless commit() was called.
class Transaction
{
public:
    explicit Transaction(Db &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    Rows query(const QString &sql, const Params &params = {});
    int exec(const QString &sql, const Params &params = {});
    qint64 scalarInt(const QString &sql, const Params &params = {});
    void commit();
    void rollback();

private:
    Db &m_db;
    void *m_handle = nullptr; // Firebird::ITransaction*
};

} // namespace data
