#include "refreshed_bars.h"

#include <chrono>

#include "bar_download.h"
#include "csv_output.h"
#include "exit_status.h"
#include "market/older_page.h"
#include "store_access.h"

namespace zorvik {
std::string seriesName(const std::string& symbol, const CliPeriod& period,
                       const std::optional<DateTime>& end) {
    return "the " + period.name + " bars of " + symbol + (end ? " up to " + serviceDateText(*end) : "");
}

namespace {

// The stored bars stand in for a reply that could not be read, when there are any.
std::optional<BarTable> storedInstead(BarStore& store, const std::string& symbol, const CliPeriod& period,
                                      const std::optional<DateTime>& end, int count,
                                      const std::string& problem) {
    std::optional<BarTable> stored = store.ending(symbol, period.stored, end, count);
    const std::optional<std::chrono::sys_seconds> refreshed = store.lastRefreshed(symbol, period.stored);
    if (!stored || stored->rows.empty() || !refreshed) {
        failWith(ExitStatus::Failed, problem);
        return std::nullopt;
    }
    note("the refresh failed (" + problem + "); these are " + seriesName(symbol, period) +
         " from the store as of " + refreshTimeText(*refreshed));
    return stored;
}

}  // namespace

std::optional<BarTable> refreshedBars(const std::string& symbol, const CliPeriod& period,
                                      const std::optional<DateTime>& end, int count) {
    std::unique_ptr<BarStore> store = openStoreToRefresh();
    BarDownload download = downloadBars(symbol, period);
    if (!store) {
        // Without a store the reply is printed as it is, whatever it holds.
        if (download.bars.rows.empty()) {
            failWith(ExitStatus::Failed, download.problem);
            return std::nullopt;
        }
        return std::move(download.bars);
    }
    if (!download.problem.empty()) return storedInstead(*store, symbol, period, end, count, download.problem);

    const MergeResult merged = store->merge(symbol, period.stored, download.bars, download.started);
    if (merged.outcome == MergeOutcome::OlderThanStored) {
        note("the download of " + seriesName(symbol, period) +
             " is older than the stored bars; nothing stored, these are the stored bars");
    } else if (merged.outcome == MergeOutcome::LaterDownloadStored) {
        note("a download of " + seriesName(symbol, period) +
             " that started later stored the same bars first; nothing stored, these are the stored bars");
    } else if (merged.outcome != MergeOutcome::Stored) {
        note("cannot store " + seriesName(symbol, period) + " (" + merged.reason +
             "); these are the downloaded bars");
        keepStoreSound(store);
        return std::move(download.bars);
    }
    std::optional<BarTable> stored = store->ending(symbol, period.stored, end, count);
    const std::string failure = store->lastFailure();
    keepStoreSound(store);
    if (!stored) {
        note("cannot read the bar store (" + failure + "); these are the downloaded bars");
        return std::move(download.bars);
    }
    if (stored->rows.empty()) {
        // Without a date only a series dropped for an unsound row, which
        // keepStoreSound said, reads empty after a merge; the download is
        // then the newest bars there are.
        if (!end) return std::move(download.bars);
        // With one, a date before every stored bar leaves nothing.
        failWith(ExitStatus::Failed,
                 "no " + period.name + " bars of " + symbol + " are stored up to " + serviceDateText(*end));
        return std::nullopt;
    }
    return stored;
}

}  // namespace zorvik
