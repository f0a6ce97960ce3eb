/*
 * Checks that every period holds at least kMinimumScanBars bars. shortPeriod finds the first panel
 * short of that, and tooFewBars turns that panel's key and bar count into a message.
 */
#include "scan/scan_eligibility.h"

#include "scan/scan_periods.h"

namespace zorvik {

std::optional<std::size_t> shortPeriod(const ScanBars& bars) {
    for (std::size_t panel = 0; panel < bars.size(); ++panel) {
        if (bars[panel].rows.size() < kMinimumScanBars) return panel;
    }
    return std::nullopt;
}

std::optional<std::string> tooFewBars(const ScanBars& bars) {
    const std::optional<std::size_t> panel = shortPeriod(bars);
    if (!panel) return std::nullopt;
    return "fewer than " + std::to_string(kMinimumScanBars) + " " +
           std::string(periodKey(kScanPeriods[*panel].period)) + " bars (" +
           std::to_string(bars[*panel].rows.size()) + ")";
}

}  // namespace zorvik
