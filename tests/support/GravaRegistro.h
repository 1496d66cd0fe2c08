#pragma once
// Saves the pending row of a cached-update query as a record-edit window's save does: post,
// apply and commit the updates. False when a check before the post refused it (silent abort).
#include "core/Errors.h"
#include "db/Query.h"

namespace testing_support {

inline bool gravaRegistro(platform::db::Query &q)
{
    try {
        q.post();
        q.applyUpdates();
        q.commitUpdates();
        return true;
    } catch (const platform::Abort &) {
        return false;
    }
}

} // namespace testing_support
