#pragma once

#include "data/ConnectionSettings.h"
#include "data/DbError.h"
#include "data/Executor.h"
#include "data/Rows.h"

#include <QString>
#include <QVariantMap>

#include <memory>

namespace data {

class Transaction;

// The process's one connection to the Firebird database.
//
// Reads run in a read-only read-committed transaction that ends as soon as the rows
// are copied out; writes run in a read-committed transaction with a lock timeout and
// commit at once, unless they go through a Transaction. Text travels as ISO8859_1: a
// character outside it is refused with a DbError instead of being mangled.
class Db : public Executor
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

    // Each call runs in its own transaction, committed at once.
    Rows query(const QString &sql, const Params &params = {}) override;
    int exec(const QString &sql, const Params &params = {}) override;
    Rows execReturning(const QString &sql, const Params &params = {}) override;

    // Runs a DDL script (SET TERM aware), committing each statement as isql does.
    void executeScript(const QString &script);

    // Seconds a write waits for a row another workstation holds before giving up; 0: it
    // does not wait at all.
    void setLockTimeout(int seconds);
    int lockTimeout() const;

    // Creates an empty database file with character set ISO8859_1.
    static void createDatabase(const ConnectionSettings &settings);

    struct Impl;

private:
    friend class Transaction;
    std::unique_ptr<Impl> d;
};

// A multi-statement write: rolls back on destruction unless commit() was called.
class Transaction : public Executor
{
public:
    explicit Transaction(Db &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    Rows query(const QString &sql, const Params &params = {}) override;
    int exec(const QString &sql, const Params &params = {}) override;
    Rows execReturning(const QString &sql, const Params &params = {}) override;
    void commit();
    void rollback();

private:
    Db &m_db;
    void *m_handle = nullptr; // Firebird::ITransaction*
};

} // namespace data
