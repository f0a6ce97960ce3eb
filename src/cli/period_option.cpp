/*
 * Registers the required --period option. Its callback turns the text into a CliPeriod during
 * parsing and writes it through a captured reference, so period must outlive the parse.
 */
#include "period_option.h"

#include <CLI/CLI.hpp>

namespace zorvik {

CLI::Option* addPeriodOption(CLI::App& command, CliPeriod& period) {
    return command
        .add_option_function<std::string>(
            "--period",
            [&period](const std::string& text) {
                auto parsed = parseCliPeriod(text);
                // Throwing ValidationError makes CLI11 reject the command line as a usage error.
                if (!parsed) {
                    throw CLI::ValidationError("--period",
                                               "unknown period \"" + text + "\" (" + kCliPeriodNames + ")");
                }
                period = *parsed;
            },
            std::string("bar period: ") + kCliPeriodNames)
        ->type_name("P")
        ->required();
}

}  // namespace zorvik
