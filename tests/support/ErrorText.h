#pragma once

#include "common/UserError.h"

#include <QString>

#include <functional>

// The Portuguese text of the error a user would read when act throws; empty when it went
// through.
inline QString errorOf(const std::function<void()> &act)
{
    try {
        act();
    } catch (const common::UserError &e) {
        return e.text();
    }
    return {};
}
