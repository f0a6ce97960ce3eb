#include "feed/older_page_download.h"

#include "market/day_bars.h"

namespace zorvik {

OlderPageReply downloadOlderPage(const SeriesKey& series, const OlderPageRange& range, Fetcher& fetcher,
                                 const std::string& tencentUrl, const std::atomic<bool>& cancel) {
    const std::string url =
        olderPageUrl(tencentUrl, series.symbol, std::string(periodKey(series.period)), range);
    FetchReply reply = fetcher.fetch(url, Charset::Gb2312, cancel);
    OlderPageReply result{series, {}, reply.failure};
    if (reply.failure != FetchFailure::None) return result;
    result.page = parseDayBars(reply.text);
    // An error reply or garbage reads as no bars too, but says nothing about
    // where the series starts.
    if (result.page.rows.empty() && !answersNoBars(reply.text, std::string(periodKey(series.period))))
        result.failure = FetchFailure::Unreadable;
    return result;
}

}  // namespace zorvik
