#pragma once

#include <atomic>
#include <string>

#include "feed/series_key.h"
#include "market/bar_table.h"
#include "market/fetcher.h"
#include "market/older_page.h"

namespace zorvik {

/// What one download of a page of older day, week or month bars brought.
struct OlderPageReply {
    SeriesKey series;
    /// The bars read, oldest first. None with failure None: the service
    /// answered that it has no bars in the range asked for.
    BarTable page;
    /// Why there is no page: the transfer failed, or (Unreadable) the answer
    /// was neither bars nor the service's empty list.
    FetchFailure failure = FetchFailure::None;
};

/// Downloads the bars of `series` dated within `range` from the day-bar
/// service at `tencentUrl` (the older-page request) and reads them. Setting
/// `cancel` ends the download at once with NoConnection. Runs on a worker
/// thread: it touches nothing but its arguments.
OlderPageReply downloadOlderPage(const SeriesKey& series, const OlderPageRange& range, Fetcher& fetcher,
                                 const std::string& tencentUrl, const std::atomic<bool>& cancel);

}  // namespace zorvik
