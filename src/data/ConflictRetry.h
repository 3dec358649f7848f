#pragma once

#include "data/DbError.h"

#include <functional>

namespace data {

class Db;

// Runs a write again while another workstation's transaction stands in its way.
//
// Firebird ends a write's wait for a row another transaction holds with the same error
// whether the holder finished (the row is free again: worth another go) or the lock
// timeout ran out (the holder is still at work: waiting again would only keep the screen
// frozen through another whole timeout). After such an error the write runs once more
// without waiting, which tells the two apart: it goes through, or it meets the same
// holder and the retries end.
struct ConflictRetry
{
    int attempts = 20;       // waiting attempts at most
    int patienceMs = -1;     // no retry starts after this; negative: no limit
    // The error to throw when the retries end on a conflict, given the server's.
    std::function<DbError(const DbError &)> busy = [](const DbError &e) { return e; };

    // Runs write (one whole write, its own transaction or statement on db) until it goes
    // through; errors other than conflicts pass unchanged.
    void run(Db &db, const std::function<void()> &write) const;
};

} // namespace data
