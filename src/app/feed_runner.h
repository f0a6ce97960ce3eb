#pragma once

#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <memory>
#include <vector>

#include "app/main_window_deps.h"
#include "app/store_keeper.h"
#include "feed/older_page_download.h"
#include "feed/series_download.h"
#include "feed/series_feed.h"

namespace zorvik {

/// The chart's refresh as the window runs it: the feed and its store, the
/// downloads the feed asks for run on a pool of threads and handed back to
/// it on the GUI thread, the clock and the tick of the automatic refresh.
/// A download of the view on screen never waits behind downloads of views
/// left: when it finds every thread taken, downloads of views left are cut
/// to make room (they store nothing; the series is downloaded again when
/// shown again).
class FeedRunner final : public QObject {
    Q_OBJECT
public:
    /// `deps` must outlive the runner.
    explicit FeedRunner(const MainWindowDeps& deps);
    ~FeedRunner() override { stop(); }

    /// Opens the bar store and starts the automatic refresh's tick.
    void start();
    /// Downloads start from now on; until then they wait in the feed's
    /// queue (they count as under way). The window opens the network after
    /// its first paint: a download's first transfer loads the network
    /// library, whose loading holds the loader's lock that the first paint's
    /// painting threads need.
    void openNetwork();
    /// Downloads under way end at once from now on, and so does the
    /// whole-file check of the store (the window closes).
    void endDownloads();
    /// Ends the downloads under way at once (a cut one stores nothing) and
    /// waits for every task of both pools.
    void stop();

    /// The view on screen shows `series` from now on (see SeriesFeed::showView).
    void show(std::vector<SeriesKey> series);
    /// Refreshes the series on screen not refreshed within a minute (every
    /// one when `force`) in the background.
    void refresh(bool force);

    /// A panel nears the oldest stored bar of `series`: a page of older bars
    /// is asked for in the background (see SeriesFeed::askOlder).
    void askOlder(const SeriesKey& series);

    /// The bars to draw for `series`; a store found damaged while reading
    /// them is replaced.
    const BarTable& bars(const SeriesKey& series);
    /// When the bars of `series` were last refreshed (SeriesFeed::refreshedAt).
    std::optional<UnixSeconds> refreshedAt(const SeriesKey& series) { return m_feed.refreshedAt(series); }
    /// The feed, for what it says of the series and their downloads.
    const SeriesFeed& feed() const { return m_feed; }

    /// The status line's words: the view on screen's, then the store's.
    QStringList statusParts();
    StoreKeeper& store() { return m_store; }
    const StoreKeeper& store() const { return m_store; }
    /// The pool of the work beside the downloads: the whole-file check of the
    /// store, and the caller's own (the code directory's download).
    QThreadPool& pool() { return m_background; }
    UnixSeconds now() const;

signals:
    /// A download came back; `onScreen`: of a series the view on screen
    /// shows; `changed`: the bars to draw for it changed.
    void replyTaken(bool onScreen, bool changed);
    /// A page of older bars came back, as replyTaken says.
    void olderPageTaken(bool onScreen, bool changed);
    /// Pages of older bars that failed are asked again, their pause over.
    void olderPagesRetried();
    /// The automatic refresh is due by the clock (whether or not it is on).
    void autoRefreshDue();

private:
    using CancelFlag = std::shared_ptr<std::atomic<bool>>;
    /// A download handed to the pool, queued or running.
    struct Download {
        SeriesKey series;
        CancelFlag cancel;
    };

    void startDownloads();
    /// The cancel flag of a new download of `series`, once room is made for
    /// it when the view on screen shows the series.
    CancelFlag admit(const SeriesKey& series);
    /// The download with this flag has come back.
    void release(const CancelFlag& cancel);
    bool onScreen(const SeriesKey& series) const;
    /// Takes the reply of a download that started at `started`.
    void take(SeriesReply reply, UnixSeconds started);
    void takeOlder(OlderPageReply reply);

    const MainWindowDeps& m_deps;
    std::atomic<bool> m_closing{false};
    bool m_networkOpen = false;
    QThreadPool m_pool;                 ///< the downloads alone, so that their threads can be counted
    QThreadPool m_background;           ///< see pool()
    std::vector<SeriesKey> m_shown;     ///< the series of the view on screen
    std::vector<Download> m_downloads;  ///< handed to m_pool, oldest first
    QTimer m_tick;
    SeriesFeed m_feed;
    StoreKeeper m_store;
};

}  // namespace zorvik
