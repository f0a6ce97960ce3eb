/*
 * Parses the words after the program name into CliOptions for the bars or trend command, or into a
 * one-line message. The first word fixes the command. A loop then takes each option as
 * "--name=value" or "--name value", rejecting unknown names and empty values. The period and the
 * choice of source are checked only after the loop, so a repeated option keeps its last value.
 */
#include "cli_options.h"

#include <charconv>

namespace zorvik {
namespace {

// Accepts only a whole decimal text with nothing after it: "12" gives 12, while "12x", "-3", ""
// and numbers past the int range give nothing.
std::optional<int> parseCount(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

}  // namespace

std::optional<CliPeriod> parseCliPeriod(const std::string& text) {
    if (text == "5m") return CliPeriod{5, {}};
    if (text == "15m") return CliPeriod{15, {}};
    if (text == "30m") return CliPeriod{30, {}};
    if (text == "60m") return CliPeriod{60, {}};
    // Day periods keep their name as the day scale, and the empty minute scale marks them as day
    // bars.
    if (text == "day" || text == "week" || text == "month") return CliPeriod{std::nullopt, text};
    return std::nullopt;
}

std::variant<CliOptions, std::string> parseCliOptions(const std::vector<std::string>& args) {
    const std::string usage =
        "usage: zorvik-cli (bars|trend) --period (5m|15m|30m|60m|day|week|month) [--shown N] "
        "(--symbol SYMBOL | --input FILE)";
    if (args.empty()) return usage;

    CliOptions options;
    if (args[0] == "bars") {
        options.command = CliCommand::Bars;
    } else if (args[0] == "trend") {
        options.command = CliCommand::Trend;
    } else {
        return "unknown command \"" + args[0] + "\"; " + usage;
    }

    std::optional<std::string> period;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Splits only words starting with "--", at the first '=': "--shown=20" gives name
        // "--shown" and value "20"; "--period=" leaves an empty value, which the check below
        // rejects.
        if (auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        if (name != "--period" && name != "--shown" && name != "--symbol" && name != "--input") {
            return "unknown option \"" + args[i] + "\"; " + usage;
        }
        if (!value) {
            // A final option with no word after it fails here instead of reading past the end of
            // args.
            if (i + 1 >= args.size()) return "option " + name + " needs a value";
            value = args[++i];
        }
        if (value->empty()) return "option " + name + " needs a value";

        if (name == "--period") {
            period = *value;
        } else if (name == "--shown") {
            // The command is already fixed from args[0], so --shown given to bars is an error
            // rather than ignored.
            if (options.command != CliCommand::Trend) return "option --shown belongs to the trend command";
            auto count = parseCount(*value);
            if (!count) return "--shown needs a whole number of bars, not \"" + *value + "\"";
            options.barsShown = *count;
        } else if (name == "--symbol") {
            options.symbol = *value;
        } else {
            options.input = std::filesystem::path(*value);
        }
    }

    if (!period) return "option --period is missing; " + usage;
    auto parsed = parseCliPeriod(*period);
    if (!parsed) return "unknown period \"" + *period + "\" (5m, 15m, 30m, 60m, day, week or month)";
    options.period = *parsed;
    // Runs after every option is read, so only having both sources or neither fails; repeating one
    // source keeps its last value.
    if (options.symbol && options.input) return "give either --symbol or --input, not both";
    if (!options.symbol && !options.input) return "give --symbol SYMBOL or --input FILE";
    return options;
}

}  // namespace zorvik
