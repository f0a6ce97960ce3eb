#include "app/feed_runner.h"

#include <algorithm>
#include <chrono>

#include "app/status_text.h"

namespace zorvik {
namespace {

// An older store is upgraded by the first merge, after the first view: the
// upgrade of a whole-market store reads every bar.
BarStoreOptions windowStoreOptions(BarStoreOptions options) {
    options.upgradeLater = true;
    return options;
}

}  // namespace

FeedRunner::FeedRunner(const MainWindowDeps& deps)
    : m_deps(deps),
      m_feed(nullptr, FeedOptions{.clock = deps.storeOptions.clock}),
      m_store(deps.settings.dataDir / "bars.db", windowStoreOptions(deps.storeOptions), m_feed, m_background,
              m_closing) {
    // The feed starts at most three downloads of the view on screen; those of
    // views left may still run beside them until they end, or until the view
    // on screen needs their threads.
    m_pool.setMaxThreadCount(12);
    connect(&m_tick, &QTimer::timeout, this, [this] {
        // The clock is read at every tick, whether or not the refresh is on.
        if (m_feed.autoRefreshDue(now())) emit autoRefreshDue();
        if (m_feed.retryOlderPages(now())) {
            startDownloads();
            emit olderPagesRetried();
        }
    });
}

void FeedRunner::endDownloads() {
    m_closing = true;
    for (const Download& download : m_downloads) *download.cancel = true;
}

void FeedRunner::stop() {
    endDownloads();
    m_pool.clear();
    m_background.clear();
    m_pool.waitForDone();
    m_background.waitForDone();
}

void FeedRunner::start() {
    m_store.open();
    m_tick.start(m_deps.autoRefreshTickMs);
}

UnixSeconds FeedRunner::now() const {
    if (m_deps.clock) return m_deps.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void FeedRunner::show(std::vector<SeriesKey> series) {
    m_shown = series;
    m_feed.showView(std::move(series));
}

void FeedRunner::refresh(bool force) {
    m_feed.refreshView(now(), force);
    startDownloads();
}

const BarTable& FeedRunner::bars(const SeriesKey& series) {
    const BarTable& bars = m_feed.bars(series);
    m_store.keepSound();
    return bars;
}

QStringList FeedRunner::statusParts() {
    return feedStatusParts(m_feed.status(), now()) + m_store.notes();
}

void FeedRunner::openNetwork() {
    m_networkOpen = true;
    startDownloads();
}

void FeedRunner::startDownloads() {
    if (!m_networkOpen) return;
    for (SeriesKey series : m_feed.takeDownloads()) {
        CancelFlag cancel = admit(series);
        m_pool.start([this, series = std::move(series), cancel, fetcher = m_deps.network,
                      sina = m_deps.settings.sinaUrl, tencent = m_deps.settings.tencentUrl, started = now()] {
            SeriesReply reply = downloadSeries(series, *fetcher, sina, tencent, *cancel);
            QMetaObject::invokeMethod(
                this,
                [this, cancel, reply = std::move(reply), started]() mutable {
                    release(cancel);
                    take(std::move(reply), started);
                },
                Qt::QueuedConnection);
        });
    }
    for (OlderPageRequest page : m_feed.takeOlderPages()) {
        CancelFlag cancel = admit(page.series);
        m_pool.start([this, page = std::move(page), cancel, fetcher = m_deps.network,
                      tencent = m_deps.settings.tencentUrl] {
            OlderPageReply reply = downloadOlderPage(page.series, page.range, *fetcher, tencent, *cancel);
            QMetaObject::invokeMethod(
                this,
                [this, cancel, reply = std::move(reply)]() mutable {
                    release(cancel);
                    takeOlder(std::move(reply));
                },
                Qt::QueuedConnection);
        });
    }
}

FeedRunner::CancelFlag FeedRunner::admit(const SeriesKey& series) {
    if (onScreen(series)) {
        // Cut the oldest downloads of views left until one thread is free
        // for this one, counting those already cut as gone: they end within
        // a fraction of a second.
        auto running = std::count_if(m_downloads.begin(), m_downloads.end(),
                                     [](const Download& download) { return !*download.cancel; });
        for (const Download& left : m_downloads) {
            if (running < m_pool.maxThreadCount()) break;
            if (*left.cancel || onScreen(left.series)) continue;
            *left.cancel = true;
            --running;
        }
    }
    CancelFlag cancel = std::make_shared<std::atomic<bool>>(m_closing.load());
    m_downloads.push_back({series, cancel});
    return cancel;
}

void FeedRunner::release(const CancelFlag& cancel) {
    std::erase_if(m_downloads, [&cancel](const Download& download) { return download.cancel == cancel; });
}

bool FeedRunner::onScreen(const SeriesKey& series) const {
    return std::find(m_shown.begin(), m_shown.end(), series) != m_shown.end();
}

void FeedRunner::askOlder(const SeriesKey& series) {
    m_feed.askOlder(series, now());
    startDownloads();
}

void FeedRunner::take(SeriesReply reply, UnixSeconds started) {
    const ReplyEffect effect = m_feed.takeReply(reply.series, std::move(reply.bars), reply.failure, started);
    m_store.keepSound();
    startDownloads();
    emit replyTaken(effect.onScreen, effect.changed);
}

void FeedRunner::takeOlder(OlderPageReply reply) {
    const ReplyEffect effect =
        m_feed.takeOlderPage(reply.series, std::move(reply.page), reply.failure, now());
    m_store.keepSound();
    // A page that did not join may have queued the newest bars, to re-base
    // the series, and one with nothing older the page back to the market's first year.
    startDownloads();
    emit olderPageTaken(effect.onScreen, effect.changed);
}

}  // namespace zorvik
