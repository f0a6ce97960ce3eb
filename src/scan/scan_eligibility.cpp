#include "scan/scan_eligibility.h"

#include "scan/scan_periods.h"

namespace zorvik {

std::optional<std::string> tooFewBars(const ScanBars& bars) {
    for (std::size_t panel = 0; panel < bars.size(); ++panel) {
        const std::size_t count = bars[panel].rows.size();
        if (count < kMinimumScanBars) {
            return "fewer than " + std::to_string(kMinimumScanBars) + " " +
                   std::string(periodKey(kScanPeriods[panel].period)) + " bars (" + std::to_string(count) +
                   ")";
        }
    }
    return std::nullopt;
}

}  // namespace zorvik
