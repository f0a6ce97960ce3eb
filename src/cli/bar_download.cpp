/*
 * Downloads the newest bars of one symbol at one period and judges whether the reply is fit for
 * the store. A minute scale picks the settings' minute-bar URL and the minute parser; otherwise
 * the day-bar URL and the day parser are used. The reply is fetched as GB2312 text, parsed, then
 * checked against the newest bar date expected for the stored series at this moment. Every failure
 * is reported in problem, not thrown.
 */
#include "bar_download.h"

#include "barstore/latest_bar_date.h"
#include "barstore/sound_reply.h"
#include "cli_settings.h"
#include "market/curl_fetcher.h"
#include "market/day_bars.h"
#include "market/minute_bars.h"

namespace zorvik {

BarDownload downloadBars(const std::string& symbol, const CliPeriod& period) {
    const Settings& settings = cliSettings();
    const std::string url = period.minuteScale ? minuteBarsUrl(settings.sinaUrl, symbol, *period.minuteScale)
                                               : dayBarsUrl(settings.tencentUrl, symbol, period.dayScale);
    BarDownload download;
    // Taken before the fetch and floored to whole seconds, so the stored refresh time marks when
    // the request began, not when it ended.
    download.started = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    // The fetcher gives empty text for every failed transfer alike (no
    // connection, a time-out, a cut-off body), so those cannot be told apart.
    const std::string reply = CurlFetcher().FetchText(url, Charset::Gb2312);
    if (reply.empty()) {
        download.problem = "no reply from " + url;
        return download;
    }
    download.bars = period.minuteScale ? parseMinuteBars(reply) : parseDayBars(reply);
    // Empty rows are tested first, so a reply the parser could not read at all gets the "holds no
    // bars" message rather than the soundness one.
    if (download.bars.rows.empty()) {
        download.problem = "the service's answer holds no " + period.name + " bars of " + symbol;
    } else if (!isSoundReply(download.bars,
                             latestBarDate(period.stored, std::chrono::floor<std::chrono::seconds>(
                                                              std::chrono::system_clock::now())))) {
        download.problem = "the answer from " + url + " could not be read";
    }
    return download;
}

}  // namespace zorvik
