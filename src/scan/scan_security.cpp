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
        result.seriesNotStored += load.notStored;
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

std::optional<std::string> notStoredNote(const std::vector<ScanResult>& results) {
    int notStored = 0;
    for (const ScanResult& result : results) notStored += result.seriesNotStored;
    if (notStored == 0) return std::nullopt;
    return std::to_string(notStored) +
           " downloaded series could not be stored (is the disk full?); they are evaluated, and the next "
           "scan downloads them again";
}

}  // namespace zorvik
