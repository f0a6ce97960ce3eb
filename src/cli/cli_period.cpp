#include "cli_period.h"

namespace zorvik {

std::optional<CliPeriod> parseCliPeriod(const std::string& text) {
    if (text == "5m") return CliPeriod{text, 5, {}};
    if (text == "15m") return CliPeriod{text, 15, {}};
    if (text == "30m") return CliPeriod{text, 30, {}};
    if (text == "60m") return CliPeriod{text, 60, {}};
    if (text == "day" || text == "week" || text == "month") return CliPeriod{text, std::nullopt, text};
    return std::nullopt;
}

}  // namespace zorvik
