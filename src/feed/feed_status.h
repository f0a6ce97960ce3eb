#pragma once

#include <optional>

#include "market/fetcher.h"
#include "market/trading_clock.h"

namespace zorvik {

/// What the status line must say about the view on screen, as data; the
/// window words it. Only the series the view on screen shows count.
struct FeedStatus {
    /// A download of a series on screen is queued or running.
    bool updating = false;
    /// Why the first failed series on screen (in panel order) was not
    /// refreshed, when one failed since the view was shown.
    std::optional<FetchFailure> failure;
    /// When the bars on screen were last refreshed (this run, else as the
    /// store recorded it): with a failure, the oldest time among the failed
    /// series; otherwise the oldest among all series on screen. Series never
    /// refreshed do not count; nothing when none was.
    std::optional<UnixSeconds> asOf;
    /// A reply of a series on screen could not be written to the store: that
    /// series is drawn from the reply itself.
    bool notWritten = false;
    /// notWritten, because the disk is full.
    bool diskFull = false;
    /// The last reply of a series on screen was older than its stored bars:
    /// the service's data lag behind; the stored bars are shown.
    bool lagging = false;
};

}  // namespace zorvik
