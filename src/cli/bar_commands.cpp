#include "bar_commands.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <limits>
#include <memory>

#include "analysis/mstb.h"
#include "bar_source.h"
#include "csv_output.h"

namespace zorvik {
namespace {

ExitStatus printTable(const std::string& csv) {
    if (std::fwrite(csv.data(), 1, csv.size(), stdout) != csv.size() || std::fflush(stdout) != 0) {
        return failWith(ExitStatus::Failed, "cannot write the table");
    }
    return ExitStatus::Done;
}

/// The options both commands share: the period and exactly one source.
void addBarRequestOptions(CLI::App& command, BarRequest& request) {
    command
        .add_option_function<std::string>(
            "--period",
            [&request](const std::string& text) {
                auto period = parseCliPeriod(text);
                if (!period) {
                    throw CLI::ValidationError("--period",
                                               "unknown period \"" + text + "\" (" + kCliPeriodNames + ")");
                }
                request.period = *period;
            },
            std::string("bar period: ") + kCliPeriodNames)
        ->type_name("P")
        ->required();
    // Exactly one source; the group says so in the help and in the error.
    CLI::Option_group* source = command.add_option_group("Source", "where the bars come from");
    source->add_option("--symbol", request.symbol, "download the bars of SYMBOL, e.g. sh000001")
        ->type_name("SYMBOL");
    source->add_option("--input", request.input, "read a saved reply (GBK bytes) instead")
        ->type_name("FILE")
        ->check(CLI::Validator(CLI::ExistingFile).description(""));  // the type name already says FILE
    source->require_option(1);
}

}  // namespace

void addBarCommands(CLI::App& app, CliAction& action) {
    auto barsRequest = std::make_shared<BarRequest>();
    CLI::App* bars = app.add_subcommand("bars", "print a period's bars of one security as CSV");
    addBarRequestOptions(*bars, *barsRequest);
    bars->callback([barsRequest, &action] {
        action = [barsRequest] {
            auto table = loadBars(*barsRequest);
            return table ? printTable(barsCsv(*table)) : ExitStatus::Failed;
        };
    });

    struct TrendRequest {
        BarRequest bars;
        int barsShown = 144;
    };
    auto trendRequest = std::make_shared<TrendRequest>();
    CLI::App* trend = app.add_subcommand("trend", "print a period's trend table of one security as CSV");
    addBarRequestOptions(*trend, trendRequest->bars);
    trend->add_option("--shown", trendRequest->barsShown, "the table holds the newest N + 1 bars; N >= 0")
        ->type_name("N")
        ->check(CLI::Validator(CLI::Range(0, std::numeric_limits<int>::max())).description(""))
        ->capture_default_str();
    trend->callback([trendRequest, &action] {
        action = [trendRequest] {
            auto table = loadBars(trendRequest->bars);
            return table ? printTable(trendCsv(MSTB(*table, trendRequest->barsShown))) : ExitStatus::Failed;
        };
    });
}

}  // namespace zorvik
