/*
 * Scans one security. It checks the symbol, loads each of the three periods through the
 * ScanBarSource, and joins their failures into an English error and a reason in the window's
 * words. It evaluates the bars only when every period loaded with enough of them. It also derives
 * the offline flag, the oldest refresh time and the day change. notStoredNote sums the unstored
 * series over a whole scan.
 */
#include "scan/scan_security.h"

#include "scan/scan_eligibility.h"
#include "scan/scan_targets.h"

namespace zorvik {
namespace {

// LoadFault::None has no words and gives an empty string.
const char* faultWords(LoadFault fault) {
    switch (fault) {
        case LoadFault::NoConnection:
            return "无法连接";
        case LoadFault::TimedOut:
            return "超时";
        case LoadFault::BadReply:
            return "数据无法读取";
        case LoadFault::NothingStored:
            return "无本地数据";
        case LoadFault::StoreUnreadable:
            return "本地数据无法读取";
        case LoadFault::None:
            break;
    }
    return "";
}

// The separator goes only between two reasons, never before the first.
void addReason(std::string& reasons, const std::string& reason) {
    reasons += (reasons.empty() ? "" : "；") + reason;
}

}  // namespace

std::optional<ScanResult> scanSecurity(ScanBarSource& source, const ScanTarget& target) {
    ScanResult result;
    result.target = target;
    // The services are never asked about what cannot be a symbol.
    if (!isMarketSymbol(target.symbol)) {
        result.error = "unknown symbol";
        result.reason = "代码无效";
        return result;
    }
    ScanBars bars;
    for (std::size_t panel = 0; panel < kScanPeriods.size(); ++panel) {
        PeriodLoad load = source.load(target.symbol, kScanPeriods[panel]);
        // A stop drops the whole security, even when earlier periods loaded.
        if (load.status == PeriodLoad::Status::Stopped) return std::nullopt;
        const std::string label = kScanPeriods[panel].label;
        if (load.status == PeriodLoad::Status::Failed) {
            result.error += (result.error.empty() ? "" : "; ") + load.failure;
            addReason(result.reason, label + " " + faultWords(load.fault));
        } else if (load.fault != LoadFault::None) {
            result.offline = true;
        }
        // asOf keeps the oldest refresh time; periods refreshed at 100 and 80 give 80.
        if (load.storedAsOf && (!result.asOf || *load.storedAsOf < *result.asOf))
            result.asOf = load.storedAsOf;
        // notStored is a bool, so each period adds 0 or 1.
        result.seriesNotStored += load.notStored;
        bars[panel] = std::move(load.bars);
    }
    if (result.error.empty()) {
        if (auto few = tooFewBars(bars)) {
            result.error = *few;
            result.reason = std::string(kScanPeriods[*shortPeriod(bars)].label) + " 数据不足 " +
                            std::to_string(kMinimumScanBars) + " 根";
        } else {
            result.evaluation = evaluateSecurity(bars, {target.code, target.symbol, target.name});
            // bars[2] is the day panel. tooFewBars has passed, so it holds at least 147 rows and
            // both indices are valid. Example: closes of 10 then 10.125 give 0.0125.
            const std::vector<Bar>& days = bars[2].rows;
            const std::optional<double> last = days.back().close, before = days[days.size() - 2].close;
            if (last && before && *before != 0) result.dayChange = *last / *before - 1;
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
