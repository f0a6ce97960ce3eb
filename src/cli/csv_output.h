#pragma once

#include <string>

#include "analysis/trend_table.h"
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

}  // namespace zorvik
