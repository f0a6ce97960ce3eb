#include "backfill_command.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "bar_download.h"
#include "cli_settings.h"
#include "exit_status.h"
#include "market/curl_fetcher.h"
#include "market/day_bars.h"
#include "market/older_page.h"
#include "period_option.h"
#include "print_text.h"
#include "refreshed_bars.h"
#include "store_access.h"
#include "symbol_check.h"

namespace zorvik {
namespace {

struct BackfillRequest {
    std::string symbol;
    CliPeriod period;
    std::optional<int> years;
};

// A service that kept answering would otherwise page without end; 200 pages
// of twenty years of months, five of weeks or one of days is far more than
// any market has.
constexpr int kMostPages = 200;

std::optional<SeriesSummary> storedSeries(BarStore& store, const BackfillRequest& request) {
    const auto list = store.summary();
    if (!list) return std::nullopt;
    for (const SeriesSummary& series : *list) {
        if (series.symbol == request.symbol && series.period == request.period.stored) return series;
    }
    return std::nullopt;
}

// The date `years` before `date` (29 February falls on the 28th).
DateTime yearsBefore(const DateTime& date, int years) {
    using namespace std::chrono;
    year_month_day back = year_month_day{year{date.year}, month{static_cast<unsigned>(date.month)},
                                         day{static_cast<unsigned>(date.day)}} -
                          std::chrono::years{years};
    if (!back.ok()) back = back.year() / back.month() / last;
    return DateTime{static_cast<int>(back.year()), static_cast<int>(static_cast<unsigned>(back.month())),
                    static_cast<int>(static_cast<unsigned>(back.day()))};
}

// Merges the newest reply, as a refresh does: it starts the series, and it
// re-bases stored bars whose prices changed since they were stored.
ExitStatus mergeNewest(BarStore& store, const BackfillRequest& request) {
    BarDownload download = downloadBars(request.symbol, request.period);
    if (!download.problem.empty()) return failWith(ExitStatus::Failed, download.problem);
    const MergeResult merged =
        store.merge(request.symbol, request.period.stored, download.bars, download.started);
    if (merged.outcome != MergeOutcome::Stored)
        return failWith(ExitStatus::Failed, "cannot store " + seriesName(request.symbol, request.period) +
                                                " (" + merged.reason + ")");
    return ExitStatus::Done;
}

std::string outcomeText(const SeriesSummary& series, bool start) {
    return series.symbol + " " + std::string(periodKey(series.period)) + ": " + std::to_string(series.bars) +
           " bars from " + serviceDateText(series.oldest) + " to " + serviceDateText(series.newest) +
           (start ? ", back to the series' start\n" : "\n");
}

ExitStatus backfill(const BackfillRequest& request) {
    std::unique_ptr<BarStore> store = openStoreToRefresh();
    if (!store) return ExitStatus::Failed;
    const std::string name = seriesName(request.symbol, request.period);
    if (!storedSeries(*store, request)) {
        if (const ExitStatus status = mergeNewest(*store, request); status != ExitStatus::Done) return status;
    }
    bool rebasedJustNow = false;
    // The oldest stored bar when a page ending at it held nothing older.
    std::optional<DateTime> nothingOlderAt;
    for (int pages = 0; pages < kMostPages; ++pages) {
        const auto series = storedSeries(*store, request);
        const auto start = store->reachesSeriesStart(request.symbol, request.period.stored);
        if (!series || !start)
            return failWith(ExitStatus::Failed, "cannot read the bar store: " + store->lastFailure());
        if (*start || (request.years && series->oldest <= yearsBefore(series->newest, *request.years)))
            return printText(outcomeText(*series, *start));

        auto range = olderPageRange(request.period.dayScale, series->oldest);
        if (!range) return failWith(ExitStatus::Failed, "no older page of " + name + " to ask for");
        // A suspension may be longer than a page: only nothing older back to
        // the market's first year is the series' start.
        if (nothingOlderAt == series->oldest) range = pageFromMarketStart(series->oldest);
        const std::string url =
            olderPageUrl(cliSettings().tencentUrl, request.symbol, request.period.dayScale, *range);
        const FetchReply reply = CurlFetcher().fetch(url, Charset::Gb2312);
        if (reply.failure != FetchFailure::None) return failWith(ExitStatus::Failed, "no reply from " + url);
        const BarTable page = parseDayBars(reply.text);
        if (page.rows.empty() && !answersNoBars(reply.text, request.period.dayScale))
            return failWith(ExitStatus::Failed, "the answer from " + url + " could not be read");
        const BackfillResult merged = store->mergeOlder(request.symbol, request.period.stored, page, *range);
        switch (merged.outcome) {
            case BackfillOutcome::NothingOlder:
                nothingOlderAt = series->oldest;
                rebasedJustNow = false;
                break;
            case BackfillOutcome::Joined:
            case BackfillOutcome::SeriesStart:
                rebasedJustNow = false;
                break;
            case BackfillOutcome::NoJoint:
            case BackfillOutcome::PastJoint:
                return failWith(ExitStatus::Failed,
                                "the page " + url + " does not end at the oldest stored bar of " + name);
            case BackfillOutcome::Rebased:
                // The stored prices are on an older basis: store the newest
                // bars again, which re-bases the series, then page on. A page
                // that still does not join after that will not join at all.
                if (rebasedJustNow)
                    return failWith(ExitStatus::Failed, "the page " + url + " does not join " + name);
                note("the prices of " + name + " were re-based since they were stored; storing them again");
                if (const ExitStatus status = mergeNewest(*store, request); status != ExitStatus::Done)
                    return status;
                rebasedJustNow = true;
                break;
            case BackfillOutcome::Unsound:
                return failWith(ExitStatus::Failed, "the answer from " + url + " could not be read");
            case BackfillOutcome::WriteFailed:
                return failWith(ExitStatus::Failed, "cannot store " + name + " (" + merged.reason + ")");
        }
    }
    return failWith(ExitStatus::Failed, "gave up after " + std::to_string(kMostPages) + " pages of " + name);
}

}  // namespace

void addBackfillCommand(CLI::App& app, CliAction& action) {
    auto request = std::make_shared<BackfillRequest>();
    CLI::App* command = app.add_subcommand(
        "backfill",
        "page a day, week or month series back in time into the bar store, from the day-bar service");
    command->add_option("--symbol", request->symbol, "the security, e.g. sh000001")
        ->type_name("SYMBOL")
        ->required()
        ->check(marketSymbolCheck());
    addPeriodOption(*command, request->period);
    command
        ->add_option("--years", request->years,
                     "stop once the stored bars reach N years before the newest; default: the series' start")
        ->type_name("N")
        ->check(CLI::Validator(CLI::Range(1, 1000)).description(""));
    command->callback([request, &action] {
        // The minute-bar service has no dates to ask for: only what the
        // refreshes gathered is stored.
        if (request->period.minuteScale)
            throw CLI::ValidationError("--period",
                                       "minute bars cannot be paged back; use day, week or month");
        action = [request] { return backfill(*request); };
    });
}

}  // namespace zorvik
