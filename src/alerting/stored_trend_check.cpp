/*
 * Gathers each trend-watched symbol's bars for every scan period, turns them into a trend snapshot
 * and lets the alert book judge it, collecting every event that fires. A source that reports
 * Stopped ends the whole check at once: the events of symbols already checked are returned and the
 * remaining symbols are skipped.
 */
#include "alerting/stored_trend_check.h"

#include "alerting/trend_sights.h"
#include "scan/scan_periods.h"

namespace zorvik {

std::optional<ScanBars> trendBarsOf(ScanBarSource& source, const std::string& symbol) {
    ScanBars bars;
    for (std::size_t i = 0; i < kScanPeriods.size(); ++i) {
        PeriodLoad load = source.load(symbol, kScanPeriods[i]);
        if (load.status == PeriodLoad::Status::Stopped) return std::nullopt;
        // Any status other than Loaded or Stopped leaves that period's slot default-constructed,
        // so trendSnapshot sees no bars there and that period gives no sights.
        if (load.status == PeriodLoad::Status::Loaded) bars[i] = std::move(load.bars);
    }
    return bars;
}

std::vector<AlertEvent> checkTrendAlerts(AlertBook& book, ScanBarSource& source, UnixSeconds now) {
    std::vector<AlertEvent> fired;
    for (const std::string& symbol : book.trendSymbols()) {
        const std::optional<ScanBars> bars = trendBarsOf(source, symbol);
        if (!bars) return fired;
        const TrendSnapshot snapshot = trendSnapshot(*bars, now);
        std::vector<AlertEvent> events = book.observeTrend(symbol, snapshot.sights, snapshot.closes, now);
        fired.insert(fired.end(), std::make_move_iterator(events.begin()),
                     std::make_move_iterator(events.end()));
    }
    return fired;
}

}  // namespace zorvik
