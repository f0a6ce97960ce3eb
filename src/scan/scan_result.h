#pragma once

#include <optional>
#include <string>
#include <vector>

#include "market/trading_clock.h"
#include "scan/security_evaluation.h"

namespace zorvik {

/// A security to scan, keyed by its symbol: sh000001 and sz000001 share a code.
struct ScanTarget {
    std::string symbol;  ///< "sh000001"; what the services are asked for
    std::string code;    ///< "000001"
    std::string name;    ///< "上证指数"
};

/// What the scan found for one security: its evaluation, or why there is none.
struct ScanResult {
    ScanTarget target;
    std::optional<SecurityEvaluation> evaluation;
    std::string error;  ///< set exactly when there is no evaluation
    /// The same in the window's words, with the reason per period
    /// ("30分钟 无法连接；日线 数据不足 147 根"); set with `error`.
    std::string reason;
    /// A due download failed and the stored bars were evaluated in its place.
    bool offline = false;
    /// When the oldest stored bars evaluated were last refreshed (seconds
    /// since 1970 UTC); empty when every period was downloaded by this scan.
    std::optional<UnixSeconds> asOf;
    /// The day bars' last close against the one before, as a ratio
    /// (0.0125 = up 1.25%); empty with fewer than two closes.
    std::optional<double> dayChange;
    int seriesNotStored = 0;  ///< periods downloaded whose bars the store could not take
};

/// A result without an evaluation: why, and the same in the window's words.
inline ScanResult failedScan(ScanTarget target, std::string error, std::string reason) {
    ScanResult result;
    result.target = std::move(target);
    result.error = std::move(error);
    result.reason = std::move(reason);
    return result;
}

/// One line saying how many downloaded series the store could not take
/// ("3 series could not be stored (...)"); nothing when every one was stored.
std::optional<std::string> notStoredNote(const std::vector<ScanResult>& results);

}  // namespace zorvik
