/*
 * Decides which series to download and keeps each series' bars and flags in m_series, keyed by
 * SeriesKey. The caller drives it in a cycle: showView sets the series on screen, refreshView
 * queues the due ones, takeDownloads hands out up to viewDownloads of them, and takeReply merges
 * each result into the BarStore and rereads the bars. askOlder, takeOlderPages and takeOlderPage
 * run a similar cycle for pages of older bars, with a retry pause after failures. bars() reads
 * from the store only when needed, and a version number tells callers when a series' bars changed.
 * Bars are dropped for series outside the last keptViews views, and status() sums up the series on
 * screen.
 */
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

// A refresh time recorded in this run wins over the store's record; the store's time point is
// turned into seconds since the epoch.
std::optional<UnixSeconds> SeriesFeed::lastRefreshed(const SeriesKey& series) {
    if (auto at = state(series).refreshedAt) return at;
    if (!m_store) return std::nullopt;
    if (auto stored = m_store->lastRefreshed(series.symbol, series.period))
        return stored->time_since_epoch().count();
    return std::nullopt;
}

// Returns the later of the refresh time and the last answer. For example, refreshed at 100 and
// answered at 160 gives 160, because a lagging reply keeps an older refresh time while answeredAt
// still moves on; the minute rule measures from this value.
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

void SeriesFeed::useStore(BarStore* store) {
    m_store = store;
    // What was read from the store before is read again from the new one.
    for (auto& [series, st] : m_series) st.whole = false;
}

bool SeriesFeed::recent(const SeriesKey& series) const {
    // The remembered views include the one on screen at their front, so every shown series counts
    // as recent.
    return std::any_of(m_recentViews.begin(), m_recentViews.end(), [&](const std::vector<SeriesKey>& view) {
        return std::find(view.begin(), view.end(), series) != view.end();
    });
}

void SeriesFeed::keep(SeriesState& st, BarTable bars, bool whole) {
    st.kept = std::move(bars);
    st.whole = whole;
    // readAt holds the store's count of other writes at the moment the whole series was read, so
    // readAfterMerge can tell whether the kept copy still matches the store; partial or
    // reply-drawn bars leave it empty.
    st.readAt = whole && m_store ? m_store->otherWrites() : std::nullopt;
    // Every replacement of the kept bars bumps the version, which barsVersion reports to the
    // drawing code.
    ++st.version;
}

void SeriesFeed::showView(std::vector<SeriesKey> series) {
    m_shown = std::move(series);
    m_recentViews.push_front(m_shown);
    // At least one view is kept, so the view just shown is never dropped at once.
    while (static_cast<int>(m_recentViews.size()) > std::max(m_options.keptViews, 1))
        m_recentViews.pop_back();
    // Series of views long left give their bars back; their state stays.
    for (auto& [key, st] : m_series) {
        if (st.kept.rows.empty() || recent(key)) continue;
        // Drops the bars and clears `whole`, so bars() reads the store again if the series is
        // shown later.
        keep(st, BarTable{}, false);
        st.kept.rows.shrink_to_fit();
        st.fromReply = false;
    }
    // The view on screen never waits behind downloads of views already left.
    std::erase_if(m_queue, [this](const SeriesKey& queued) {
        if (shown(queued)) return false;
        // Clearing the flag lets refreshView queue the series again when its view returns.
        state(queued).queued = false;
        return true;
    });
    for (const SeriesKey& s : m_shown) {
        // A series just shown starts with no failure and may page older bars again.
        state(s).failure.reset();
        state(s).olderStopped = false;
    }
}

void SeriesFeed::refreshView(UnixSeconds now, bool force) {
    m_lastRefresh = now;
    for (const SeriesKey& s : m_shown) {
        // A series already queued or running is not queued twice.
        if (state(s).queued || state(s).running) continue;
        // `force` skips the minute rule, which otherwise measures from lastAnswered.
        if (!force && !minuteRuleDue(lastAnswered(s), now)) continue;
        state(s).queued = true;
        m_queue.push_back(s);
    }
}

std::vector<SeriesKey> SeriesFeed::takeDownloads() {
    int running = 0;
    for (const auto& [series, st] : m_series) {
        // Only downloads of series on screen count against the limit; downloads still running for
        // views already left do not hold back the current view.
        if (st.running && shown(series)) ++running;
    }
    std::vector<SeriesKey> start;
    // For example, with viewDownloads 2 and one shown series running, one more series is taken
    // from the front of the queue.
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
    // A transfer that succeeded but whose bars fail isSoundReply against the latest bar date
    // expected now is handled as Unreadable.
    if (failure == FetchFailure::None && !isSoundReply(bars, latestDate(series)))
        failure = FetchFailure::Unreadable;

    std::optional<UnixSeconds> refreshed = startedAt;  // the refresh time of what is drawn now
    if (failure == FetchFailure::None && m_store) {
        // The store's count of other writes before this merge; readAfterMerge compares it with
        // readAt to see whether the kept copy is still current.
        const std::optional<std::int64_t> writesBefore = m_store->otherWrites();
        const MergeResult merged = m_store->merge(series.symbol, series.period, bars,
                                                  std::chrono::sys_seconds{std::chrono::seconds{startedAt}});
        st.lagging = merged.outcome == MergeOutcome::OlderThanStored;
        // diskFull is only set when the write itself failed.
        st.diskFull = merged.outcome == MergeOutcome::WriteFailed && merged.diskFull;
        bool stored = false;
        switch (merged.outcome) {
            case MergeOutcome::Stored:
                stored = readAfterMerge(series, st, merged, writesBefore);
                break;
            case MergeOutcome::OlderThanStored:
            case MergeOutcome::LaterDownloadStored:
                // The stored bars are drawn as they are, as of their own refresh.
                stored = readAfterMerge(series, st, merged, writesBefore);
                refreshed = st.refreshedAt;
                if (auto at = m_store->lastRefreshed(series.symbol, series.period))
                    refreshed = at->time_since_epoch().count();
                break;
            case MergeOutcome::Unsound:
            case MergeOutcome::WriteFailed:
                break;
        }
        if (stored) {
            // The panel redraws when the store changed, when it showed nothing before, or when it
            // was drawn from a reply and now comes from the store.
            changed = merged.changed || !hadBars || st.fromReply;
            st.fromReply = false;
        } else {
            // Not stored: the chart is drawn from the reply itself until a merge succeeds.
            keep(st, std::move(bars), false);
            // Only a failed write marks the bars as coming from the reply; that mark drives
            // notWritten in status() and keeps bars() from replacing them.
            st.fromReply = merged.outcome == MergeOutcome::WriteFailed;
            changed = true;
        }
    } else if (failure == FetchFailure::None) {
        keep(st, std::move(bars), false);
        changed = true;
    } else if (!hadBars) {
        // Nothing kept: the panel shows what the reader made of the reply.
        keep(st, std::move(bars), false);
        changed = true;
    }
    // A failure leaves refreshedAt and answeredAt untouched, so the minute rule keeps counting
    // from the last success.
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
    return m_store->exportBars(series.symbol, series.period);
}

bool SeriesFeed::readAfterMerge(const SeriesKey& series, SeriesState& st, const MergeResult& merged,
                                std::optional<std::int64_t> writesBefore) {
    // A series no view near the screen shows is read when it is shown.
    if (!recent(series)) {
        // Returns true because the merge is stored; the dropped bars are read from the store when
        // the series is shown again.
        if (!st.kept.rows.empty()) keep(st, BarTable{}, false);
        return true;
    }
    // The kept bars are the whole stored series, were not drawn from a reply, and no other writer
    // has written since they were read.
    const bool upToDate = st.whole && !st.fromReply && st.readAt && st.readAt == writesBefore;
    // The merge changed nothing, so the kept copy already matches the store.
    if (upToDate && merged.outcome == MergeOutcome::Stored && !merged.changed) return true;
    // Only the tail is reread: kept bars dated at or after changedFrom are cut off, and the
    // store's rows from there on are appended. For example, kept bars up to 10:30 with changedFrom
    // 10:30 lose their 10:30 bar and gain the store's 10:30 and later bars.
    if (upToDate && merged.changedFrom) {
        std::optional<BarTable> tail = m_store->from(series.symbol, series.period, *merged.changedFrom);
        // A failed read returns false, and takeReply then draws the reply itself.
        if (!tail) return false;
        std::vector<Bar>& rows = st.kept.rows;
        rows.erase(std::find_if(rows.begin(), rows.end(),
                                [&](const Bar& bar) { return bar.date && *bar.date >= *merged.changedFrom; }),
                   rows.end());
        rows.insert(rows.end(), std::make_move_iterator(tail->rows.begin()),
                    std::make_move_iterator(tail->rows.end()));
        ++st.version;
        return true;
    }
    // In every other case the whole series is read again.
    std::optional<BarTable> whole = readStored(series);
    if (!whole) return false;
    keep(st, std::move(*whole), true);
    return true;
}

void SeriesFeed::askOlder(const SeriesKey& series, UnixSeconds now) {
    SeriesState& st = state(series);
    // Paging waits while the newest bars are queued or running, because their merge may change the
    // oldest stored bar.
    if (!m_store || st.olderQueued || st.olderRunning || st.olderStopped || st.queued || st.running) return;
    // The pause set by pauseOlder after a failure.
    if (st.olderRetryAt && now < *st.olderRetryAt) return;
    // Paging needs stored bars whose oldest bar has a date.
    if (st.fromReply || st.kept.rows.empty() || !st.kept.rows.front().date) return;
    const DateTime oldest = *st.kept.rows.front().date;
    // Asked at every draw near the oldest bar: the store is read once per oldest bar.
    if (st.startAt == oldest) return;
    std::optional<OlderPageRange> range = olderPageRange(std::string(periodKey(series.period)), oldest);
    if (!range) return;
    // After the service answered "nothing older" for this oldest bar, the page is asked from the
    // market's start instead.
    if (st.nothingOlderAt == oldest) range = pageFromMarketStart(oldest);
    const std::optional<bool> start = m_store->reachesSeriesStart(series.symbol, series.period);
    // When the store cannot tell whether it reaches the series start, nothing is asked.
    if (!start) return;
    if (*start) {
        // Remembering the oldest bar stops further store reads until an older bar is stored.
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
        // Moves the queued range to running and clears the queue entry.
        st.olderRunning = std::exchange(st.olderQueued, std::nullopt);
    }
    return start;
}

void SeriesFeed::pauseOlder(SeriesState& st, FetchFailure failure, UnixSeconds now) {
    // A service that fails again and again is asked less and less often.
    constexpr UnixSeconds kPauses[] = {5, 30, 120};
    constexpr int kLongest = static_cast<int>(std::size(kPauses)) - 1;
    // The pause grows with each failure in a row: 5 seconds after the first, 30 after the second,
    // then 120 every time after that.
    st.olderRetryAt = now + kPauses[std::min(st.olderFailures, kLongest)];
    ++st.olderFailures;
    st.olderFailure = failure;
}

ReplyEffect SeriesFeed::takeOlderPage(const SeriesKey& series, BarTable page, FetchFailure failure,
                                      UnixSeconds now) {
    SeriesState& st = state(series);
    // A reply for which no page was running, or one that arrives with no store, is ignored.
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
                keep(st, std::move(*stored), true);
                changed = true;
            }
            break;
        case BackfillOutcome::NothingOlder:
            st.rebasedForPage = false;
            // The next page is queued at once, from the market's start up to this date; askOlder
            // uses this date to make the same choice.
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
    // Every outcome that does not pause resets the failure count, so the next failure waits only 5
    // seconds again.
    st.olderFailures = 0;
    st.olderFailure.reset();
    st.olderRetryAt.reset();
    return {shown(series), changed};
}

bool SeriesFeed::retryOlderPages(UnixSeconds now) {
    bool queued = false;
    // Only series on screen are retried.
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
    // Reads the whole stored series at most once; an empty or failed read keeps what is held, and
    // bars drawn from a reply are not replaced.
    if (m_store && !st.fromReply && !st.whole) {
        std::optional<BarTable> stored = readStored(series);
        if (stored && !stored->rows.empty()) keep(st, std::move(*stored), true);
    }
    return st.kept;
}

int SeriesFeed::barsVersion(const SeriesKey& series) const {
    auto it = m_series.find(series);
    return it == m_series.end() ? 0 : it->second.version;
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
        // The first failure in panel order is the one reported.
        if (!status.failure) status.failure = state(s).failure;
        if (state(s).fromReply) status.notWritten = true;
        if (state(s).fromReply && state(s).diskFull) status.diskFull = true;
        if (state(s).lagging) status.lagging = true;
    }
    // The chart is only as new as its oldest series: with a failure, the oldest failed one.
    for (const SeriesKey& s : m_shown) {
        // With a failure, only the failed series count toward asOf.
        if (status.failure && !state(s).failure) continue;
        const std::optional<UnixSeconds> at = lastRefreshed(s);
        if (at && (!status.asOf || *at < *status.asOf)) status.asOf = at;
    }
    return status;
}

bool SeriesFeed::autoRefreshDue(UnixSeconds now) const {
    // Nothing is due before the first refreshView.
    if (!m_lastRefresh) return false;
    if (inTradingSession(now)) return minuteRuleDue(m_lastRefresh, now);
    // Outside trading sessions a refresh is due only when the last one came before the newest
    // final bars could be had.
    return *m_lastRefresh < latestFinalBarsTime(now);
}

}  // namespace zorvik
