#pragma once

#include <string>

namespace zorvik {

/// What became of a reply handed to the store.
enum class MergeOutcome {
    Stored,       ///< merged, and the refresh time recorded
    Unsound,      ///< not a sound reply: nothing stored, an answer that could not be read
    WriteFailed,  ///< sound, but the store could not be written (disk full, read-only, ...); nothing changed
    /// Sound, but its newest bar is older than the newest stored bar (a
    /// lagging mirror, or an earlier download merged after a later one):
    /// nothing stored, nothing deleted, the refresh time left as it was.
    OlderThanStored,
};

/// The result of BarStore::merge.
struct MergeResult {
    MergeOutcome outcome = MergeOutcome::Unsound;
    /// Stored only: whether the stored bars of the period changed, so that a
    /// panel is drawn again only when they did.
    bool changed = false;
    /// WriteFailed only: the database's own words for the failure.
    std::string reason;
};

}  // namespace zorvik
