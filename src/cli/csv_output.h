#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "analysis/trend_table.h"
#include "barstore/series_summary.h"
#include "market/bar_table.h"

namespace zorvik {

/// The bar table as CSV: header "row,date,open,high,low,close,volume", one
/// line per row in table order, "\n" line ends. Dates print as
/// "YYYY-MM-DD HH:MM:SS", numbers in their shortest round-trip form, an empty
/// cell as an empty field.
std::string barsCsv(const BarTable& table);

/// The trend table as CSV: header "row,date,open,high,low,close,
/// secondary_trend,main_trend,ma60,run_count,volume", formatted as barsCsv.
std::string trendCsv(const TrendTable& table);

/// The stored series as CSV: header "symbol,period,bars,oldest,newest,
/// last_refresh", one line per series in the given order. The period is its
/// store key ("30m", "day", ...), the dates print as in barsCsv and the last
/// refresh as refreshTimeText.
std::string storeCsv(const std::vector<SeriesSummary>& series);

/// One CSV field: `text` as it is, or within double quotes (each inner
/// quote doubled) when it holds a comma, a quote or a line end.
std::string csvField(const std::string& text);

/// A refresh time in the machine's local time with its offset from UTC:
/// "2026-12-11 15:00:05 +0800".
std::string refreshTimeText(std::chrono::sys_seconds when);

}  // namespace zorvik
