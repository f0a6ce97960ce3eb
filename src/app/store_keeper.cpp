/*
 * Owns the bar store of the run. open creates the use marker and then the store. take files the
 * opening's text as a lasting or passing note, installs the store and tells the feed. keepSound,
 * called after reads and writes, collects the store's reports and swaps in a fresh store when it
 * is damaged. checkAfterUncleanExit scans the file once on the pool and posts its finding back to
 * this object's thread.
 */
#include "app/store_keeper.h"

#include <QThreadPool>
#include <optional>
#include <string>

#include "app/status_text.h"
#include "feed/series_feed.h"

namespace zorvik {

StoreKeeper::StoreKeeper(std::filesystem::path path, BarStoreOptions options, SeriesFeed& feed,
                         QThreadPool& pool, const std::atomic<bool>& closing)
    : m_path(std::move(path)), m_options(options), m_feed(feed), m_pool(pool), m_closing(closing) {}

void StoreKeeper::open() {
    // The marker exists before the store opens; checkAfterUncleanExit reads it through m_marker.
    m_marker = std::make_unique<StoreUseMarker>(m_path);
    take(BarStore::open(m_path, m_options));
}

void StoreKeeper::take(StoreOpening opening) {
    (storeTextLasts(opening) ? m_lastingNote : m_passingNote) = storeOpeningText(opening);
    m_store = std::move(opening.store);
    // The move assignment destroys any previous store, so the feed is handed the new pointer
    // straight after.
    m_feed.useStore(m_store.get());
    if (opening.outcome == StoreOpenOutcome::ReplacedDamaged && !opening.movedAside.empty())
        emit movedAside(opening.movedAside);
}

void StoreKeeper::keepSound() {
    if (!m_store) return;
    // Each dropped series overwrites the passing note, so only the last one is said.
    for (const DroppedSeries& dropped : m_store->takeDropped()) m_passingNote = droppedSeriesText(dropped);
    // A merge that met damage was done again in the new store: said once.
    if (std::optional<StoreOpening> replaced = m_store->takeReplacement())
        m_passingNote = storeOpeningText(*replaced);
    if (m_store->damaged()) {
        const std::string damage = m_store->lastFailure();
        // replaceDamaged takes the damaged store, and take installs its successor.
        take(BarStore::replaceDamaged(std::move(m_store), damage));
    }
}

void StoreKeeper::checkAfterUncleanExit() {
    // Runs at most once per run, and never without a store.
    if (m_checkStarted || !m_store || !m_marker->foundUncleanExit()) return;
    m_checkStarted = true;
    m_pool.start([this] {
        std::optional<std::string> damage = BarStore::findDamage(m_path, &m_closing);
        if (m_closing) return;  // cut short: it says nothing of the file
        QMetaObject::invokeMethod(
            this,
            [this, damage] {
                if (damage && m_store) take(BarStore::replaceDamaged(std::move(m_store), *damage));
                // Forgotten even when no damage was found, so the next start does not check again.
                m_marker->forgetUncleanExit();
                emit changed();
            },
            Qt::QueuedConnection);
    });
}

QStringList StoreKeeper::notes() const {
    QStringList notes;
    if (!m_lastingNote.isEmpty()) notes << m_lastingNote;
    if (!m_passingNote.isEmpty()) notes << m_passingNote;
    return notes;
}

}  // namespace zorvik
