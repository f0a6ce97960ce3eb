// zorvik-cli: the market-data readers and the trend table from a terminal.
// Prints a period's bars or trend table of one security as CSV, read from
// the services (URLs from the ZORVIK_* environment) or from a saved reply.

#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "analysis/mstb.h"
#include "cli_options.h"
#include "csv_output.h"
#include "market/curl_fetcher.h"
#include "market/day_bars.h"
#include "market/minute_bars.h"
#include "market/settings.h"
#include "storage/atomic_file.h"

namespace {

using namespace zorvik;

constexpr int kUsageError = 2;

int fail(const std::string& message) {
    std::fprintf(stderr, "zorvik-cli: %s\n", message.c_str());
    return kUsageError;
}

std::filesystem::path executableDir() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : path.parent_path();
}

int run(const CliOptions& options) {
    std::string reply;
    std::string url;
    if (options.input) {
        std::error_code error;
        auto bytes = std::filesystem::is_directory(*options.input, error) ? std::nullopt
                                                                          : readWholeFile(*options.input);
        if (!bytes) return fail("cannot read " + options.input->string());
        // Saved replies hold the bytes as the services sent them.
        reply = DecodeText(*bytes, Charset::Gb2312);
    } else {
        Settings settings = readSettings(executableDir());
        url = options.period.minuteScale
                  ? minuteBarsUrl(settings.sinaUrl, *options.symbol, *options.period.minuteScale)
                  : dayBarsUrl(settings.tencentUrl, *options.symbol, options.period.dayScale);
        reply = CurlFetcher().FetchText(url, Charset::Gb2312);
        if (reply.empty()) return fail("no reply from " + url);
    }

    BarTable bars = options.period.minuteScale ? parseMinuteBars(reply) : parseDayBars(reply);
    std::string csv = options.command == CliCommand::Bars ? barsCsv(bars) : trendCsv(MSTB(bars, options.barsShown));
    if (std::fwrite(csv.data(), 1, csv.size(), stdout) != csv.size() || std::fflush(stdout) != 0) {
        return fail("cannot write the table");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = parseCliOptions(args);
    if (auto* message = std::get_if<std::string>(&parsed)) return fail(*message);
    return run(std::get<CliOptions>(parsed));
}
