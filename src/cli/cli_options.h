#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zorvik {

enum class CliCommand { Bars, Trend };

/// A period as the readers know it: minute bars (5, 15, 30, 60 minutes per
/// bar) or day bars ("day", "week", "month").
struct CliPeriod {
    std::optional<int> minuteScale;
    std::string dayScale;
};

/// What one zorvik-cli run was asked for. Exactly one of symbol and input is set.
struct CliOptions {
    CliCommand command = CliCommand::Bars;
    CliPeriod period;
    int barsShown = 144;  ///< trend only: the table keeps barsShown + 1 rows
    std::optional<std::string> symbol;            ///< download, e.g. "sh000001"
    std::optional<std::filesystem::path> input;   ///< saved reply, GBK bytes
};

/// Reads "5m", "15m", "30m", "60m", "day", "week" or "month".
std::optional<CliPeriod> parseCliPeriod(const std::string& text);

/// Parses the arguments after the program name: a command ("bars" or
/// "trend"), then --period P, --shown N (trend only), --symbol S or
/// --input FILE, each as "--name value" or "--name=value". Returns the options
/// or a one-line message saying what is wrong.
std::variant<CliOptions, std::string> parseCliOptions(const std::vector<std::string>& args);

}  // namespace zorvik
