#include "feed/series_feed.h"

#include <algorithm>
#include <chrono>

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

void SeriesFeed::askOlder(const SeriesKey& series) {
    SeriesState& st = state(series);
    if (!m_store || st.olderQueued || st.olderRunning || st.olderStopped || st.queued || st.running) return;
    if (st.fromReply || st.kept.rows.empty() || !st.kept.rows.front().date) return;
    const DateTime oldest = *st.kept.rows.front().date;
    // Asked at every draw near the oldest bar: the store is read once per oldest bar.
    if (st.startAt == oldest) return;
    const std::optional<OlderPageRange> range = olderPageRange(std::string(periodKey(series.period)), oldest);
    if (!range) return;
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
        st.olderQueued.reset();
        st.olderRunning = true;
    }
    return start;
}

ReplyEffect SeriesFeed::takeOlderPage(const SeriesKey& series, BarTable page, FetchFailure failure) {
    SeriesState& st = state(series);
    st.olderRunning = false;
    if (failure != FetchFailure::None || !m_store) {
        st.olderStopped = true;
        return {shown(series), false};
    }
    const BackfillResult merged = m_store->mergeOlder(series.symbol, series.period, page);
    bool changed = false;
    switch (merged.outcome) {
        case BackfillOutcome::Joined:
            st.rebasedForPage = false;
            if (std::optional<BarTable> stored = readStored(series)) {
                st.kept = std::move(*stored);
                changed = true;
            }
            break;
        case BackfillOutcome::Rebased:
        case BackfillOutcome::NoJoint:
            // The stored prices are on an older basis: the newest bars,
            // merged, re-base the series, and the next page joins it. A page
            // that still does not join after that never will.
            if (st.rebasedForPage || st.queued || st.running) {
                st.olderStopped = true;
                break;
            }
            st.rebasedForPage = true;
            st.queued = true;
            m_queue.push_back(series);
            break;
        case BackfillOutcome::SeriesStart:
        case BackfillOutcome::Unsound:
        case BackfillOutcome::WriteFailed:
            st.olderStopped = true;
            break;
    }
    return {shown(series), changed};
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
