/*
 * Maps each command-line period name both to how the services are asked for it (minute scale or
 * day scale) and to the stored series that keeps its bars.
 */
#include "cli_period.h"

namespace zorvik {

std::optional<CliPeriod> parseCliPeriod(const std::string& text) {
    if (text == "5m") return CliPeriod{text, 5, {}, BarPeriod::Minutes5};
    if (text == "15m") return CliPeriod{text, 15, {}, BarPeriod::Minutes15};
    if (text == "30m") return CliPeriod{text, 30, {}, BarPeriod::Minutes30};
    if (text == "60m") return CliPeriod{text, 60, {}, BarPeriod::Minutes60};
    if (auto period = dayPeriod(text)) return CliPeriod{text, std::nullopt, text, *period};
    return std::nullopt;
}

}  // namespace zorvik
