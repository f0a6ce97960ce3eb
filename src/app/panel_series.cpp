#include "app/panel_download.h"

namespace zorvik {
namespace {

// Passes requests on and remembers why the last one gave no text, which the
// readers themselves do not report.
class FailureRecorder final : public Fetcher {
public:
    explicit FailureRecorder(Fetcher& inner) : m_inner(inner) {}
    std::string FetchText(const std::string& url, Charset charset) override {
        FetchReply reply = m_inner.fetch(url, charset);
        failure = reply.failure;
        return std::move(reply.text);
    }
    FetchFailure failure = FetchFailure::None;

private:
    Fetcher& m_inner;
};

}  // namespace

SeriesKey seriesOf(const PanelJob& job, const std::string& symbol) {
    const auto period = job.minuteBars ? minutePeriod(job.minuteScale) : dayPeriod(job.dayScale);
    return SeriesKey{symbol, period.value_or(BarPeriod::Day)};
}

PanelReply downloadPanel(const PanelJob& job, const std::string& symbol, Fetcher& fetcher,
                         const std::string& sinaUrl, const std::string& tencentUrl) {
    FailureRecorder recorder(fetcher);
    BarTable bars = loadPanelJob(job, symbol, recorder, sinaUrl, tencentUrl);
    return PanelReply{seriesOf(job, symbol), std::move(bars), recorder.failure};
}

}  // namespace zorvik
