#include "feed/series_feed.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>

#include "barstore/bar_store.h"
#include "barstore/latest_bar_date.h"
#include "barstore/sound_reply.h"

namespace zorvik {

SeriesFeed::SeriesFeed(BarStore* store, FeedOptions options) : m_store(store), m_options(options) {}

bool SeriesFeed::shown(const SeriesKey& series) const {
    return std::find(m_shown.begin(), m_shown.end(), series) != m_shown.end();
}

std::optional<UnixSeconds> SeriesFeed::lastRefreshed(const SeriesKey& series) {
    if (auto at = state(series).refreshedAt) return at;
    if (!m_store) return std::nullopt;
    if (auto stored = m_store->lastRefreshed(series.symbol, series.period))
        return stored->time_since_epoch().count();
    return std::nullopt;
}

std::optional<UnixSeconds> SeriesFeed::lastAnswered(const SeriesKey& series) {
    const std::optional<UnixSeconds> refreshed = lastRefreshed(series);
    const std::optional<UnixSeconds> answered = state(series).answeredAt;
    if (!refreshed || (answered && *answered > *refreshed)) return answered;
    return refreshed;
}

DateTime SeriesFeed::latestDate(const SeriesKey& series) const {
    const std::chrono::sys_seconds now =
        m_options.clock ? m_options.clock()
                        : std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    return latestBarDate(series.period, now);
}

void SeriesFeed::showView(std::vector<SeriesKey> series) {
    m_shown = std::move(series);
    // The view on screen never waits behind downloads of views already left.
    std::erase_if(m_queue, [this](const SeriesKey& queued) {
        if (shown(queued)) return false;
        state(queued).queued = false;
        return true;
    });
    for (const SeriesKey& s : m_shown) {
        state(s).failure.reset();
        state(s).olderStopped = false;
    }
}

void SeriesFeed::refreshView(UnixSeconds now, bool force) {
    m_lastRefresh = now;
    for (const SeriesKey& s : m_shown) {
        if (state(s).queued || state(s).running) continue;
        if (!force && !minuteRuleDue(lastAnswered(s), now)) continue;
        state(s).queued = true;
        m_queue.push_back(s);
    }
}

std::vector<SeriesKey> SeriesFeed::takeDownloads() {
    int running = 0;
    for (const auto& [series, st] : m_series) {
        if (st.running && shown(series)) ++running;
    }
    std::vector<SeriesKey> start;
    while (!m_queue.empty() && running < m_options.viewDownloads) {
        SeriesKey next = m_queue.front();
        m_queue.erase(m_queue.begin());
        state(next).queued = false;
        state(next).running = true;
        ++running;
        ++m_downloadsStarted;
        start.push_back(std::move(next));
    }
    return start;
}

ReplyEffect SeriesFeed::takeReply(const SeriesKey& series, BarTable bars, FetchFailure failure,
                                  UnixSeconds startedAt) {
    SeriesState& st = state(series);
    st.running = false;
    const bool hadBars = !st.kept.rows.empty();
    bool changed = false;
    if (failure == FetchFailure::None && !isSoundReply(bars, latestDate(series)))
        failure = FetchFailure::Unreadable;

    std::optional<UnixSeconds> refreshed = startedAt;  // the refresh time of what is drawn now
    if (failure == FetchFailure::None && m_store) {
        const MergeResult merged = m_store->merge(series.symbol, series.period, bars,
                                                  std::chrono::sys_seconds{std::chrono::seconds{startedAt}});
        st.lagging = merged.outcome == MergeOutcome::OlderThanStored;
        st.diskFull = merged.outcome == MergeOutcome::WriteFailed && merged.diskFull;
        std::optional<BarTable> stored;
        switch (merged.outcome) {
            case MergeOutcome::Stored:
                stored = readStored(series);
                break;
            case MergeOutcome::OlderThanStored:
            case MergeOutcome::LaterDownloadStored:
                // The stored bars are drawn as they are, as of their own refresh.
                stored = readStored(series);
                refreshed = st.refreshedAt;
                if (auto at = m_store->lastRefreshed(series.symbol, series.period))
                    refreshed = at->time_since_epoch().count();
                break;
            case MergeOutcome::Unsound:
            case MergeOutcome::WriteFailed:
                break;
        }
        if (stored) {
            changed = merged.changed || !hadBars || st.fromReply;
            st.kept = std::move(*stored);
            st.fromReply = false;
        } else {
            // Not stored: the chart is drawn from the reply itself until a merge succeeds.
            st.kept = std::move(bars);
            st.fromReply = merged.outcome == MergeOutcome::WriteFailed;
            changed = true;
        }
    } else if (failure == FetchFailure::None) {
        st.kept = std::move(bars);
        changed = true;
    } else if (!hadBars) {
        // Nothing kept: the panel shows what the reader made of the reply.
        st.kept = std::move(bars);
        changed = true;
    }
    if (failure == FetchFailure::None) {
        st.refreshedAt = refreshed;
        st.answeredAt = startedAt;
        st.failure.reset();
    } else {
        st.failure = failure;
    }
    return {shown(series), changed};
}

std::optional<BarTable> SeriesFeed::readStored(const SeriesKey& series) {
    if (!m_store) return std::nullopt;
    return m_options.keptBars ? m_store->newest(series.symbol, series.period, *m_options.keptBars)
                              : m_store->exportBars(series.symbol, series.period);
}

void SeriesFeed::askOlder(const SeriesKey& series, UnixSeconds now) {
    SeriesState& st = state(series);
    if (!m_store || st.olderQueued || st.olderRunning || st.olderStopped || st.queued || st.running) return;
    if (st.olderRetryAt && now < *st.olderRetryAt) return;
    if (st.fromReply || st.kept.rows.empty() || !st.kept.rows.front().date) return;
    const DateTime oldest = *st.kept.rows.front().date;
    // Asked at every draw near the oldest bar: the store is read once per oldest bar.
    if (st.startAt == oldest) return;
    std::optional<OlderPageRange> range = olderPageRange(std::string(periodKey(series.period)), oldest);
    if (!range) return;
    if (st.nothingOlderAt == oldest) range = pageFromMarketStart(oldest);
    const std::optional<bool> start = m_store->reachesSeriesStart(series.symbol, series.period);
    if (!start) return;
    if (*start) {
        st.startAt = oldest;
        return;
    }
    st.olderQueued = range;
}

std::vector<OlderPageRequest> SeriesFeed::takeOlderPages() {
    std::vector<OlderPageRequest> start;
    for (auto& [series, st] : m_series) {
        if (!st.olderQueued) continue;
        start.push_back(OlderPageRequest{series, *st.olderQueued});
        st.olderRunning = std::exchange(st.olderQueued, std::nullopt);
    }
    return start;
}

void SeriesFeed::pauseOlder(SeriesState& st, FetchFailure failure, UnixSeconds now) {
    // A service that fails again and again is asked less and less often.
    constexpr UnixSeconds kPauses[] = {5, 30, 120};
    constexpr int kLongest = static_cast<int>(std::size(kPauses)) - 1;
    st.olderRetryAt = now + kPauses[std::min(st.olderFailures, kLongest)];
    ++st.olderFailures;
    st.olderFailure = failure;
}

ReplyEffect SeriesFeed::takeOlderPage(const SeriesKey& series, BarTable page, FetchFailure failure,
                                      UnixSeconds now) {
    SeriesState& st = state(series);
    const std::optional<OlderPageRange> asked = std::exchange(st.olderRunning, std::nullopt);
    if (!asked || !m_store) return {shown(series), false};
    if (failure != FetchFailure::None) {
        pauseOlder(st, failure, now);
        return {shown(series), false};
    }
    const BackfillResult merged = m_store->mergeOlder(series.symbol, series.period, page, *asked);
    bool changed = false;
    switch (merged.outcome) {
        case BackfillOutcome::NoJoint:
        case BackfillOutcome::PastJoint:
        case BackfillOutcome::Unsound:
            // The page does not end at the oldest stored bar: it tells
            // nothing about the bars before it.
            pauseOlder(st, FetchFailure::Unreadable, now);
            return {shown(series), false};
        case BackfillOutcome::Joined:
            st.rebasedForPage = false;
            if (std::optional<BarTable> stored = readStored(series)) {
                st.kept = std::move(*stored);
                changed = true;
            }
            break;
        case BackfillOutcome::NothingOlder:
            st.rebasedForPage = false;
            st.nothingOlderAt = asked->end;
            st.olderQueued = pageFromMarketStart(asked->end);
            break;
        case BackfillOutcome::SeriesStart:
            st.rebasedForPage = false;
            st.olderStopped = true;
            break;
        case BackfillOutcome::Rebased:
            // The stored prices are on an older basis: the newest bars,
            // merged, re-base the series, and the next page joins it. A page
            // that still does not join after that never will.
            if (st.rebasedForPage) {
                st.olderStopped = true;
                break;
            }
            st.rebasedForPage = true;
            // A download of the newest bars on its way re-bases the series as well.
            if (st.queued || st.running) break;
            st.queued = true;
            m_queue.push_back(series);
            break;
        case BackfillOutcome::WriteFailed:
            st.olderStopped = true;
            break;
    }
    st.olderFailures = 0;
    st.olderFailure.reset();
    st.olderRetryAt.reset();
    return {shown(series), changed};
}

bool SeriesFeed::retryOlderPages(UnixSeconds now) {
    bool queued = false;
    for (const SeriesKey& s : m_shown) {
        SeriesState& st = state(s);
        if (!st.olderRetryAt || now < *st.olderRetryAt) continue;
        // Asked once when due; a page refused now is asked at the next draw near the oldest bar.
        st.olderRetryAt.reset();
        askOlder(s, now);
        queued = queued || st.olderQueued.has_value();
    }
    return queued;
}

std::optional<FetchFailure> SeriesFeed::olderFailure(const SeriesKey& series) const {
    auto it = m_series.find(series);
    if (it == m_series.end()) return std::nullopt;
    return it->second.olderFailure;
}

bool SeriesFeed::pagingOlder(const SeriesKey& series) const {
    auto it = m_series.find(series);
    return it != m_series.end() && (it->second.olderQueued || it->second.olderRunning);
}

const BarTable& SeriesFeed::bars(const SeriesKey& series) {
    SeriesState& st = state(series);
    if (m_store && !st.fromReply) {
        std::optional<BarTable> stored = readStored(series);
        if (stored && !stored->rows.empty()) st.kept = std::move(*stored);
    }
    return st.kept;
}

bool SeriesFeed::holdsBars(const SeriesKey& series) const {
    auto it = m_series.find(series);
    return it != m_series.end() && !it->second.kept.rows.empty();
}

bool SeriesFeed::downloading(const SeriesKey& series) const {
    auto it = m_series.find(series);
    return it != m_series.end() && (it->second.queued || it->second.running);
}

bool SeriesFeed::viewDownloading() const {
    return std::any_of(m_shown.begin(), m_shown.end(), [this](const SeriesKey& s) { return downloading(s); });
}

FeedStatus SeriesFeed::status() {
    FeedStatus status;
    status.updating = viewDownloading();
    for (const SeriesKey& s : m_shown) {
        if (!status.failure) status.failure = state(s).failure;
        if (state(s).fromReply) status.notWritten = true;
        if (state(s).fromReply && state(s).diskFull) status.diskFull = true;
        if (state(s).lagging) status.lagging = true;
    }
    // The chart is only as new as its oldest series: with a failure, the oldest failed one.
    for (const SeriesKey& s : m_shown) {
        if (status.failure && !state(s).failure) continue;
        const std::optional<UnixSeconds> at = lastRefreshed(s);
        if (at && (!status.asOf || *at < *status.asOf)) status.asOf = at;
    }
    return status;
}

bool SeriesFeed::autoRefreshDue(UnixSeconds now) const {
    if (!m_lastRefresh) return false;
    if (inTradingSession(now)) return minuteRuleDue(m_lastRefresh, now);
    return *m_lastRefresh < latestFinalBarsTime(now);
}

}  // namespace zorvik
