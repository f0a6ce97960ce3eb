#include "alerts/alert.h"

namespace zorvik {

std::string codeOf(const std::string& symbol) {
    // A market symbol is a two-letter market and six digits.
    return symbol.size() == 8 ? symbol.substr(2) : symbol;
}

}  // namespace zorvik
