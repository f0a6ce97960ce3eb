#pragma once

#include <optional>
#include <string>
#include <vector>

#include "alerts/alert_book.h"
#include "alerts/alert_event.h"
#include "scan/scan_bar_source.h"
#include "scan/security_evaluation.h"

namespace zorvik {

/// The bars of `symbol`'s three periods as `source` loads them, a period
/// that cannot be loaded left empty (the others still count); nothing once
/// the source is stopped.
std::optional<ScanBars> trendBarsOf(ScanBarSource& source, const std::string& symbol);

/// Checks the trend alerts of every symbol with one (AlertBook::trendSymbols)
/// against the bars `source` loads (the store's, refreshed first when due
/// and the source downloads, as the scan does). A symbol whose periods
/// cannot all be loaded is checked on those that can; the votes need all
/// three. Returns what fired.
std::vector<AlertEvent> checkTrendAlerts(AlertBook& book, ScanBarSource& source, UnixSeconds now);

}  // namespace zorvik
