#pragma once

#include <string>

namespace zorvik {

/// What became of a page of older bars handed to the store.
enum class BackfillOutcome {
    Joined,        ///< the page's newest bar equals the oldest stored bar: the older bars were added
    SeriesStart,   ///< a page asked back to the market's first year holds nothing older than the stored
                   ///< bars: the series' start is recorded
    NothingOlder,  ///< a shorter page holds nothing older: nothing stored (ask back to the market's
                   ///< first year, a suspension may be longer than the page)
    Rebased,       ///< the page's newest bar differs from the oldest stored bar: the prices were
              ///< re-based since; nothing stored (re-base the series with a newest reply, then page again)
    NoJoint,      ///< the page ends before the oldest stored bar, or was not asked up to its date (or
                  ///< nothing is stored): nothing stored
    PastJoint,    ///< the page holds bars dated after the oldest stored bar: the service did not keep to
                  ///< the dates asked for; nothing stored
    Unsound,      ///< not a sound reply (see isSoundReply): nothing stored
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
