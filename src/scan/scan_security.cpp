#include "scan/scan_security.h"

#include "scan/scan_eligibility.h"
#include "scan/scan_targets.h"

namespace zorvik {

std::optional<ScanResult> scanSecurity(ScanBarSource& source, const ScanTarget& target) {
    ScanResult result{target, std::nullopt, {}};
    // The services are never asked about what cannot be a symbol.
    if (!isMarketSymbol(target.symbol)) {
        result.error = "unknown symbol";
        return result;
    }
    ScanBars bars;
    for (std::size_t panel = 0; panel < kScanPeriods.size(); ++panel) {
        PeriodLoad load = source.load(target.symbol, kScanPeriods[panel]);
        if (load.status == PeriodLoad::Status::Stopped) return std::nullopt;
        if (load.status == PeriodLoad::Status::Failed) {
            result.error += (result.error.empty() ? "" : "; ") + load.failure;
        }
        bars[panel] = std::move(load.bars);
    }
    if (result.error.empty()) {
        if (auto few = tooFewBars(bars)) {
            result.error = *few;
        } else {
            result.evaluation = evaluateSecurity(bars, {target.code, target.symbol, target.name});
        }
    }
    return result;
}

}  // namespace zorvik
