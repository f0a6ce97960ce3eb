#pragma once

#include <optional>
#include <string>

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
};

}  // namespace zorvik
