/*
 * Downloads one series. The fetcher is wrapped in a FailureRecorder, which is passed to the
 * minute-bar reader DATA or the day-bar reader DATA_TX through the FetchText interface. The result
 * carries the bars together with the failure of the recorder's last fetch. The recorder also
 * passes the cancel flag on to each fetch.
 */
#include "feed/series_download.h"

#include "market/day_bars.h"
#include "market/minute_bars.h"

namespace zorvik {
namespace {

// Passes requests on and remembers why the last one gave no text, which the
// readers themselves do not report.
class FailureRecorder final : public Fetcher {
public:
    FailureRecorder(Fetcher& inner, const std::atomic<bool>& cancel) : m_inner(inner), m_cancel(cancel) {}
    // This is the call the readers make. Each call forwards to the inner fetcher with the held
    // cancel flag and overwrites `failure`, so only the last request's outcome survives.
    std::string FetchText(const std::string& url, Charset charset) override {
        FetchReply reply = m_inner.fetch(url, charset, m_cancel);
        failure = reply.failure;
        return std::move(reply.text);
    }
    FetchFailure failure = FetchFailure::None;

private:
    Fetcher& m_inner;
    const std::atomic<bool>& m_cancel;
};

}  // namespace

SeriesReply downloadSeries(const SeriesKey& series, Fetcher& fetcher, const std::string& sinaUrl,
                           const std::string& tencentUrl, const std::atomic<bool>& cancel) {
    FailureRecorder recorder(fetcher, cancel);
    // Zero minutes per bar marks the day, week and month periods, which go to the day-bar service.
    const int minutes = minutesPerBar(series.period);
    BarTable bars = minutes != 0
                        ? DATA(recorder, sinaUrl, series.symbol, minutes)
                        : DATA_TX(recorder, tencentUrl, series.symbol, std::string(periodKey(series.period)));
    // The failure is that of the reader's last fetch, and stays None if the reader made no fetch.
    return SeriesReply{series, std::move(bars), recorder.failure};
}

}  // namespace zorvik
