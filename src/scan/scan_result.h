#pragma once

#include <optional>
#include <string>
#include <vector>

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
    std::string error;        ///< set exactly when there is no evaluation
    int seriesNotStored = 0;  ///< periods downloaded whose bars the store could not take
};

/// One line saying how many downloaded series the store could not take
/// ("3 series could not be stored (...)"); nothing when every one was stored.
std::optional<std::string> notStoredNote(const std::vector<ScanResult>& results);

}  // namespace zorvik
