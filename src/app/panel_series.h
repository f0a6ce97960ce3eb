#pragma once

#include <string>

#include "barstore/bar_period.h"
#include "market/bar_table.h"
#include "market/fetcher.h"
#include "views/views.h"

namespace zorvik {

/// The stored series a panel job shows: a symbol at one period.
struct SeriesKey {
    std::string symbol;
    BarPeriod period = BarPeriod::Day;
    auto operator<=>(const SeriesKey&) const = default;
};

/// The series of `job` for `symbol`.
SeriesKey seriesOf(const PanelJob& job, const std::string& symbol);

/// What one download of a panel's bars brought.
struct PanelReply {
    SeriesKey series;
    BarTable bars;  ///< what the reader made of the reply; no rows when the transfer failed
    FetchFailure failure = FetchFailure::None;  ///< why the transfer failed
};

/// Downloads and reads the bars of `job` for `symbol`. Runs on a worker
/// thread: it touches nothing but its arguments.
PanelReply downloadPanel(const PanelJob& job, const std::string& symbol, Fetcher& fetcher,
                         const std::string& sinaUrl, const std::string& tencentUrl);

}  // namespace zorvik
