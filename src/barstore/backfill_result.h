#pragma once

#include <string>

namespace zorvik {

/// What became of a page of older bars handed to the store.
enum class BackfillOutcome {
    Joined,       ///< the page's newest bar equals the stored bar of its date: the older bars were added
    SeriesStart,  ///< the page holds nothing older than the stored bars: the series' start is recorded
    Rebased,      ///< the page's newest bar differs from the stored bar of its date: the prices were
              ///< re-based since; nothing stored (re-base the series with a newest reply, then page again)
    NoJoint,  ///< no stored bar has the date of the page's newest bar (or nothing is stored): nothing stored
    Unsound,  ///< not a sound reply (see isSoundReply): nothing stored
    WriteFailed,  ///< the store could not be written; nothing changed
};

/// The result of BarStore::mergeOlder.
struct BackfillResult {
    BackfillOutcome outcome = BackfillOutcome::Unsound;
    /// Joined only: how many older bars were added (at least 1).
    int added = 0;
    /// WriteFailed only: the database's own words for the failure.
    std::string reason;
};

}  // namespace zorvik
