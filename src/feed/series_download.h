#pragma once

#include <atomic>
#include <string>

#include "feed/series_key.h"
#include "market/bar_table.h"
#include "market/fetcher.h"

namespace zorvik {

/// What one download of a series brought.
struct SeriesReply {
    SeriesKey series;
    BarTable bars;  ///< what the reader made of the reply; no rows when the transfer failed
    FetchFailure failure = FetchFailure::None;  ///< why the transfer failed
};

/// Downloads and reads the newest bars of `series`: minute periods from the
/// minute-bar service at `sinaUrl`, day, week and month from the day-bar
/// service at `tencentUrl`. Setting `cancel` ends the download at once with
/// NoConnection. Runs on a worker thread: it touches nothing but its arguments.
SeriesReply downloadSeries(const SeriesKey& series, Fetcher& fetcher, const std::string& sinaUrl,
                           const std::string& tencentUrl, const std::atomic<bool>& cancel);

}  // namespace zorvik
