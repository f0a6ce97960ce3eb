#include "bar_commands.h"

#include <CLI/CLI.hpp>
#include <limits>
#include <memory>
#include <string>

#include "analysis/mstb.h"
#include "bar_source.h"
#include "csv_output.h"
#include "market/date_time.h"
#include "period_option.h"
#include "print_text.h"
#include "symbol_check.h"

namespace zorvik {
namespace {

// A table holds one row per shown bar, and past the stored bars those rows
// stay empty: a bound far above any series keeps a mistyped value from asking
// for gigabytes of rows.
constexpr int kMaxShownBars = 100000;

/// The options both commands share: the period, exactly one source, and --offline.
void addBarRequestOptions(CLI::App& command, BarRequest& request) {
    addPeriodOption(command, request.period);
    // Exactly one source; the group says so in the help and in the error.
    CLI::Option_group* source = command.add_option_group("Source", "where the bars come from");
    CLI::Option* symbol =
        source
            ->add_option(
                "--symbol", request.symbol,
                "download the bars of SYMBOL, e.g. sh000001, into the bar store and read them from it")
            ->type_name("SYMBOL")
            ->check(marketSymbolCheck());
    source
        ->add_option("--input", request.input,
                     "read a saved reply (GBK bytes) instead; the store is untouched")
        ->type_name("FILE")
        ->check(CLI::Validator(CLI::ExistingFile).description(""));  // the type name already says FILE
    source->require_option(1);
    command.add_flag("--offline", request.offline, "no download: only the bars stored for --symbol")
        ->needs(symbol);
    command
        .add_option_function<std::string>(
            "--end", [&request](const std::string& text) { request.end = parseDateTime(text); },
            "only the stored bars up to DATE (YYYY-MM-DD) for --symbol; default: up to the newest")
        ->type_name("DATE")
        ->check(CLI::Validator(
            [](std::string& text) { return parseDateTime(text) ? std::string() : "not a date: " + text; },
            ""))
        ->needs(symbol);
    command.add_option("--count", request.count, "how many stored bars for --symbol, the newest up to --end")
        ->type_name("N")
        ->check(CLI::Validator(CLI::Range(1, std::numeric_limits<int>::max())).description(""))
        ->capture_default_str()
        ->needs(symbol);
}

}  // namespace

void addBarCommands(CLI::App& app, CliAction& action) {
    auto barsRequest = std::make_shared<BarRequest>();
    CLI::App* bars = app.add_subcommand("bars", "print a period's bars of one security as CSV");
    addBarRequestOptions(*bars, *barsRequest);
    bars->callback([barsRequest, &action] {
        action = [barsRequest] {
            auto table = loadBars(*barsRequest);
            return table ? printText(barsCsv(*table)) : ExitStatus::Failed;
        };
    });

    struct TrendRequest {
        BarRequest bars;
        int barsShown = 144;
    };
    auto trendRequest = std::make_shared<TrendRequest>();
    CLI::App* trend = app.add_subcommand("trend", "print a period's trend table of one security as CSV");
    addBarRequestOptions(*trend, trendRequest->bars);
    trend
        ->add_option("--shown", trendRequest->barsShown,
                     "the table holds the newest N + 1 bars; 0 <= N <= " + std::to_string(kMaxShownBars))
        ->type_name("N")
        ->check(CLI::Validator(CLI::Range(0, kMaxShownBars)).description(""))
        ->capture_default_str();
    trend->callback([trendRequest, &action] {
        action = [trendRequest] {
            auto table = loadBars(trendRequest->bars);
            return table ? printText(trendCsv(MSTB(*table, trendRequest->barsShown))) : ExitStatus::Failed;
        };
    });
}

}  // namespace zorvik
