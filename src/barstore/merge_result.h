#pragma once

#include <optional>
#include <string>

#include "market/date_time.h"

namespace zorvik {

/// What became of a reply handed to the store.
enum class MergeOutcome {
    Stored,       ///< merged, and the refresh time recorded
    Unsound,      ///< not a sound reply: nothing stored, an answer that could not be read
    WriteFailed,  ///< sound, but the store could not be written (disk full, read-only, ...); nothing changed
    /// Sound, but its newest bar is older than the newest stored bar (the
    /// service's data lag behind what was stored before): nothing stored,
    /// nothing deleted, the refresh time left as it was.
    OlderThanStored,
    /// Sound and as new as the stored bars, but those came from a download
    /// that started later (another copy of the program merged it first):
    /// nothing stored, the later download's bars and refresh time kept.
    LaterDownloadStored,
};

/// The result of BarStore::merge.
struct MergeResult {
    MergeOutcome outcome = MergeOutcome::Unsound;
    /// Stored only: whether the stored bars of the period changed, so that a
    /// panel is drawn again only when they did.
    bool changed = false;
    /// Stored and changed only: the date of the first stored bar that
    /// changed; the bars before it are as they were, so a reader holding the
    /// series reads again from this date on. Nothing when every stored bar
    /// may have changed (re-based prices).
    std::optional<DateTime> changedFrom;
    /// WriteFailed only: the database's own words for the failure.
    std::string reason;
    /// WriteFailed only: the failure was a full disk (or the store's page limit).
    bool diskFull = false;
};

}  // namespace zorvik
