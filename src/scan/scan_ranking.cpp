#include "scan/scan_ranking.h"

#include <algorithm>
#include <tuple>

namespace zorvik {

void rankScanResults(std::vector<ScanResult>& results) {
    // Error rows sort as if they had no bulls and more bears than any
    // evaluation can have, so they follow every evaluated row.
    auto key = [](const ScanResult& r) {
        const bool failed = !r.evaluation;
        const int bulls = failed ? 0 : r.evaluation->list.bullCount;
        const int bears = failed ? 0 : r.evaluation->list.bearCount;
        return std::make_tuple(failed, -bulls, bears, std::cref(r.target.symbol));
    };
    std::stable_sort(results.begin(), results.end(),
                     [&](const ScanResult& a, const ScanResult& b) { return key(a) < key(b); });
}

}  // namespace zorvik
