#pragma once

// The one way a BarStore writes: into the file at its path, whatever another
// connection did to the file this one opened.

#include "barstore/bar_store.h"
#include "barstore/store_schema.h"

namespace zorvik {

template <class Write, class Failure>
auto BarStore::writeAtPath(Write write, Failure failure) -> decltype(write()) {
    if (m_version < kStoreSchemaVersion) upgrade();
    if (followReplacedFile() == FileCheck::Lost) return failure(m_lastFailure);
    auto result = write();
    if (m_damaged) {
        if (recoverFromDamage()) result = write();
        return result;
    }
    // A file moved aside while the write ran took the write with it: it is
    // done again where the store now is.
    switch (followReplacedFile()) {
        case FileCheck::Same:
            break;
        case FileCheck::Followed:
            result = write();
            break;
        case FileCheck::Lost:
            result = failure(m_lastFailure);
            break;
    }
    return result;
}

}  // namespace zorvik
