/*
 * Chooses where a command's bars come from: a saved reply file, the store alone, or the store
 * after a refresh. loadBars tests input before offline, so a request with an input path ignores
 * offline, end and count.
 */
#include "bar_source.h"

#include "exit_status.h"
#include "market/day_bars.h"
#include "market/fetcher.h"
#include "market/minute_bars.h"
#include "refreshed_bars.h"
#include "storage/atomic_file.h"
#include "store_access.h"

namespace zorvik {
namespace {

std::optional<BarTable> savedReplyBars(const std::string& path, const CliPeriod& period) {
    auto bytes = readWholeFile(path);
    if (!bytes) {
        failWith(ExitStatus::Failed, "cannot read " + path);
        return std::nullopt;
    }
    // Saved replies hold the bytes as the services sent them.
    const std::string reply = DecodeText(*bytes, Charset::Gb2312);
    BarTable bars = period.minuteScale ? parseMinuteBars(reply) : parseDayBars(reply);
    if (bars.rows.empty()) {
        failWith(ExitStatus::Failed, "no " + period.name + " bars in " + path);
        return std::nullopt;
    }
    return bars;
}

}  // namespace

std::optional<BarTable> loadBars(const BarRequest& request) {
    if (request.input) return savedReplyBars(*request.input, request.period);
    // storedBars takes count before end, while refreshedBars takes end before count.
    if (request.offline) return storedBars(*request.symbol, request.period, request.count, request.end);
    return refreshedBars(*request.symbol, request.period, request.end, request.count);
}

}  // namespace zorvik
