#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "barstore/merge_result.h"
#include "feed/feed_status.h"
#include "feed/series_key.h"
#include "market/bar_table.h"
#include "market/fetcher.h"
#include "market/older_page.h"
#include "market/trading_clock.h"

namespace zorvik {

class BarStore;

/// Limits of a SeriesFeed.
struct FeedOptions {
    /// Downloads of the view on screen that run at once; downloads still
    /// running for views left do not count.
    int viewDownloads = 3;
    /// Views whose series keep their whole stored bars in memory: the one on
    /// screen and those shown just before it, so that a switch back costs no
    /// read; the bars of every other series are let go (a watchlist paged
    /// through would otherwise keep every series it showed) and read again
    /// when shown.
    int keptViews = 3;
    /// The time now, for the latest date a bar can carry (as the store's
    /// clock, see BarStoreOptions::clock); empty: the system clock.
    std::function<std::chrono::sys_seconds()> clock{};
};

/// A page of older bars to download: the series and the dates to ask for.
struct OlderPageRequest {
    SeriesKey series;
    OlderPageRange range;
};

/// What became of a reply handed to SeriesFeed::takeReply.
struct ReplyEffect {
    bool onScreen = false;  ///< the view on screen shows the series
    bool changed = false;   ///< the bars drawn for the series changed
};

/// The refresh of the chart's series, without a window: per series the bars
/// kept for drawing, when it was last refreshed, whether a download is queued
/// or running and its last failure; which series the view on screen shows;
/// which downloads to start or drop; when an automatic refresh is due; and
/// what the status line must say. The caller runs the downloads (see
/// downloadSeries) and hands their replies back, and reads the clock for it.
/// Not thread-safe: use it from one thread.
///
/// A typical round: showView, refreshView, then start every download
/// takeDownloads gives; for each reply takeReply, draw bars() of the view's
/// series when the reply changed them, and call takeDownloads again.
class SeriesFeed {
public:
    /// `store` may be null (no store this run): replies are then kept in memory only.
    explicit SeriesFeed(BarStore* store, FeedOptions options = {});

    /// Uses `store` from now on (a damaged store was replaced, or none is
    /// left); the bars kept so far stay until the new store gives some.
    void useStore(BarStore* store);

    /// The view on screen shows `series` from now on, in panel order.
    /// Queued downloads of series it does not show are dropped; running ones
    /// go on, and their replies are stored but do not touch the status. The
    /// failures of the series shown are forgotten until they fail again.
    void showView(std::vector<SeriesKey> series);

    /// Queues a download of each series on screen that is neither queued nor
    /// running and is due by the one-minute rule (refreshed this run or, else,
    /// as the store recorded); every such series when `force`. `now` also
    /// becomes the time of the last refresh for autoRefreshDue.
    void refreshView(UnixSeconds now, bool force);

    /// The downloads to start now, taken off the queue and counted as
    /// running, so that at most FeedOptions::viewDownloads of the view on
    /// screen run at once.
    std::vector<SeriesKey> takeDownloads();

    /// Takes the result of a download of `series` that takeDownloads gave
    /// and that started at `startedAt`. A sound reply is merged into the
    /// store; when the store cannot be written, the series is drawn from the
    /// reply until a merge succeeds again. A reply older than the stored
    /// bars is no refresh: the stored bars and their refresh time stay, and
    /// the status says the service lags. A failure keeps the bars as they
    /// were (or, with nothing kept, what the reader made of the reply).
    ReplyEffect takeReply(const SeriesKey& series, BarTable bars, FetchFailure failure,
                          UnixSeconds startedAt);

    /// Asks for a page of the bars just older than the oldest stored bar of
    /// `series` (a panel came near it) at `now`. Nothing is asked without a
    /// store, for minute bars (the service has no older pages), while a page
    /// or a download of the newest bars of the series is on its way, during
    /// the pause after a failed page, once the store holds the series' start,
    /// or once paging stopped for it since the view was shown (the store could
    /// not be written, or a page did not join the stored bars even after they
    /// were re-based).
    void askOlder(const SeriesKey& series, UnixSeconds now);

    /// The pages to download now, taken off the queue and counted as on
    /// their way.
    std::vector<OlderPageRequest> takeOlderPages();

    /// Takes the result of a page takeOlderPages gave, at `now`: `page`
    /// oldest first, no bars with `failure` None being the service's answer
    /// that it has none in the range. The page is merged as older bars where
    /// its newest bar is the oldest stored bar; with nothing older the page
    /// back to the market's first year is queued, and when that holds nothing
    /// older either the series' start is recorded and paging stops. Where the
    /// joint differs (the prices were re-based since) the newest bars, merged,
    /// re-base the stored series (a download is queued unless one is on its
    /// way) and the next askOlder pages again. A failed transfer, or a page
    /// that ends elsewhere than at the oldest stored bar, is asked again by
    /// retryOlderPages after a pause that grows with each failure in a row.
    ReplyEffect takeOlderPage(const SeriesKey& series, BarTable page, FetchFailure failure, UnixSeconds now);

    /// Asks again, at `now`, for the pages of the series on screen whose
    /// pause after a failure is over. Whether a page was queued.
    bool retryOlderPages(UnixSeconds now);

    /// Why the last page of older bars of `series` failed, while it waits to
    /// be asked again; nothing once a page succeeded.
    std::optional<FetchFailure> olderFailure(const SeriesKey& series) const;

    /// Whether a page of older bars of `series` is on its way.
    bool pagingOlder(const SeriesKey& series) const;

    /// The bars to draw for `series`: the reply the store could not take;
    /// else every stored bar, read once when first asked for and then kept
    /// up to date by the replies and pages taken (a reply reads only the
    /// bars it changed); else the last reply kept.
    const BarTable& bars(const SeriesKey& series);

    /// A number that changes whenever the bars bars() gives for `series`
    /// change, so that values computed from them are computed again only then.
    int barsVersion(const SeriesKey& series) const;

    /// Whether bars are kept for `series`, as bars() last read them or a
    /// reply left them; reads nothing.
    bool holdsBars(const SeriesKey& series) const;

    /// When the bars of `series` were last refreshed (the download's start):
    /// this run, else as the store recorded; nothing when never.
    std::optional<UnixSeconds> refreshedAt(const SeriesKey& series) { return lastRefreshed(series); }

    /// Whether a download of `series` is queued or running.
    bool downloading(const SeriesKey& series) const;
    /// Whether a download of a series on screen is queued or running.
    bool viewDownloading() const;

    /// What the status line must say about the view on screen.
    FeedStatus status();

    /// Whether the automatic refresh is due at `now`: in a trading session,
    /// by the one-minute rule from the last refreshView; outside, once the
    /// session's final bars can be fetched (latestFinalBarsTime) when the last
    /// refreshView came before. Never before the first refreshView.
    bool autoRefreshDue(UnixSeconds now) const;

    /// Number of downloads takeDownloads has given so far.
    int downloadsStarted() const { return m_downloadsStarted; }

private:
    struct SeriesState {
        BarTable kept;                           ///< as last read from the store or downloaded
        bool whole = false;                      ///< kept is every stored bar, kept up to date
        int version = 0;                         ///< changes with kept
        std::optional<std::int64_t> readAt;      ///< BarStore::otherWrites when kept was last read
        bool fromReply = false;                  ///< kept is a reply the store could not take
        std::optional<UnixSeconds> refreshedAt;  ///< last sound reply this run that was kept
        std::optional<UnixSeconds> answeredAt;   ///< last sound reply this run, kept or lagging
        bool lagging = false;                    ///< the last reply was older than the stored bars
        bool diskFull = false;                   ///< the reply drawn (fromReply) did not fit on the disk
        bool queued = false;
        bool running = false;
        std::optional<FetchFailure> failure;         ///< the last download failed, since shown
        std::optional<OlderPageRange> olderQueued;   ///< a page of older bars to ask for
        std::optional<OlderPageRange> olderRunning;  ///< the page of older bars on its way
        bool olderStopped = false;                   ///< no more pages since the view was shown
        bool rebasedForPage = false;                 ///< the last page's joint was re-based: re-based since
        /// The oldest stored bar when a page ending at it held nothing older:
        /// the next page reaches back to the market's first year.
        std::optional<DateTime> nothingOlderAt;
        int olderFailures = 0;                     ///< pages failed in a row
        std::optional<FetchFailure> olderFailure;  ///< why the last page failed
        std::optional<UnixSeconds> olderRetryAt;   ///< when a failed page is asked again
        /// The oldest stored bar, when the store said it is the series' first:
        /// asked again only once the oldest bar has changed (a re-base).
        std::optional<DateTime> startAt;
    };

    /// Counts a failed page and sets when it is asked again.
    static void pauseOlder(SeriesState& st, FetchFailure failure, UnixSeconds now);
    /// Every stored bar of `series`.
    std::optional<BarTable> readStored(const SeriesKey& series);
    /// Brings the bars kept for `series` up to date after `merged` stored a
    /// reply: only the bars it changed are read; every bar after a re-base,
    /// or when another connection wrote the store since they were read
    /// (`writesBefore`, BarStore::otherWrites before the merge, differs from
    /// the one they were read at). False when the store cannot be read.
    bool readAfterMerge(const SeriesKey& series, SeriesState& st, const MergeResult& merged,
                        std::optional<std::int64_t> writesBefore);
    /// Replaces the bars kept; `whole`: by every stored bar, just read.
    void keep(SeriesState& st, BarTable bars, bool whole);
    /// Whether `series` belongs to a view whose series keep their bars.
    bool recent(const SeriesKey& series) const;

    bool shown(const SeriesKey& series) const;
    std::optional<UnixSeconds> lastRefreshed(const SeriesKey& series);
    /// The later of lastRefreshed and the last lagging answer: the one-minute rule's time.
    std::optional<UnixSeconds> lastAnswered(const SeriesKey& series);
    /// The latest date a bar of `series` can carry now.
    DateTime latestDate(const SeriesKey& series) const;
    SeriesState& state(const SeriesKey& series) { return m_series[series]; }

    BarStore* m_store;
    FeedOptions m_options;
    std::map<SeriesKey, SeriesState> m_series;
    std::vector<SeriesKey> m_shown;                    ///< the view on screen, in panel order
    std::deque<std::vector<SeriesKey>> m_recentViews;  ///< newest first, the one on screen included
    std::vector<SeriesKey> m_queue;  ///< downloads of the view on screen not yet started, first first
    std::optional<UnixSeconds> m_lastRefresh;
    int m_downloadsStarted = 0;
};

}  // namespace zorvik
