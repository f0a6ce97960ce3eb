#include "bar_source.h"

#include <filesystem>

#include "exit_status.h"
#include "market/curl_fetcher.h"
#include "market/day_bars.h"
#include "market/minute_bars.h"
#include "market/settings.h"
#include "storage/atomic_file.h"

namespace zorvik {
namespace {

std::filesystem::path executableDir() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : path.parent_path();
}

std::optional<std::string> fetchReply(const BarRequest& request) {
    if (request.input) {
        auto bytes = readWholeFile(*request.input);
        if (!bytes) {
            failWith(ExitStatus::Failed, "cannot read " + *request.input);
            return std::nullopt;
        }
        // Saved replies hold the bytes as the services sent them.
        return DecodeText(*bytes, Charset::Gb2312);
    }
    const Settings settings = readSettings(executableDir());
    const CliPeriod& period = request.period;
    const std::string url = period.minuteScale
                                ? minuteBarsUrl(settings.sinaUrl, *request.symbol, *period.minuteScale)
                                : dayBarsUrl(settings.tencentUrl, *request.symbol, period.dayScale);
    std::string reply = CurlFetcher().FetchText(url, Charset::Gb2312);
    if (reply.empty()) {
        failWith(ExitStatus::Failed, "no reply from " + url);
        return std::nullopt;
    }
    return reply;
}

}  // namespace

std::optional<BarTable> loadBars(const BarRequest& request) {
    auto reply = fetchReply(request);
    if (!reply) return std::nullopt;
    BarTable bars = request.period.minuteScale ? parseMinuteBars(*reply) : parseDayBars(*reply);
    if (bars.rows.empty()) {
        failWith(ExitStatus::Failed,
                 request.symbol ? "the service has no " + request.period.name + " bars for " + *request.symbol
                                : "no " + request.period.name + " bars in " + *request.input);
        return std::nullopt;
    }
    return bars;
}

}  // namespace zorvik
