#pragma once

#include <map>
#include <optional>
#include <vector>

#include "feed/feed_status.h"
#include "feed/series_key.h"
#include "market/bar_table.h"
#include "market/fetcher.h"
#include "market/trading_clock.h"

namespace zorvik {

class BarStore;

/// Limits of a SeriesFeed.
struct FeedOptions {
    /// Downloads of the view on screen that run at once; downloads still
    /// running for views left do not count.
    int viewDownloads = 3;
    /// Bars read from the store per series: as many as a reader asks for.
    int keptBars = 320;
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
    /// left); the bars kept so far stay.
    void useStore(BarStore* store) { m_store = store; }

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

    /// Takes the result of a download of `series` that takeDownloads gave.
    /// A sound reply is merged into the store; when the store cannot be
    /// written, the series is drawn from the reply until a merge succeeds
    /// again. A failure keeps the bars as they were (or, with nothing kept,
    /// what the reader made of the reply).
    ReplyEffect takeReply(const SeriesKey& series, BarTable bars, FetchFailure failure, UnixSeconds now);

    /// The bars to draw for `series`: the reply the store could not take;
    /// else the newest stored bars, read again since another copy of the
    /// program may have stored newer ones; else the last reply kept.
    const BarTable& bars(const SeriesKey& series);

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
        bool fromReply = false;                  ///< kept is a reply the store could not take
        std::optional<UnixSeconds> refreshedAt;  ///< last sound reply this run
        bool queued = false;
        bool running = false;
        std::optional<FetchFailure> failure;  ///< the last download failed, since shown
    };

    bool shown(const SeriesKey& series) const;
    std::optional<UnixSeconds> lastRefreshed(const SeriesKey& series);
    SeriesState& state(const SeriesKey& series) { return m_series[series]; }

    BarStore* m_store;
    FeedOptions m_options;
    std::map<SeriesKey, SeriesState> m_series;
    std::vector<SeriesKey> m_shown;  ///< the view on screen, in panel order
    std::vector<SeriesKey> m_queue;  ///< downloads of the view on screen not yet started, first first
    std::optional<UnixSeconds> m_lastRefresh;
    int m_downloadsStarted = 0;
};

}  // namespace zorvik
