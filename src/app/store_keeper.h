#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <filesystem>
#include <memory>

#include "barstore/bar_store.h"
#include "barstore/use_marker.h"

class QThreadPool;

namespace zorvik {

class SeriesFeed;

/// The bar store of the window's run: opens it, hands it to the feed,
/// replaces it when a read or write found it damaged, checks the whole file
/// once in the background after an unclean exit, and keeps what the status
/// line says about it.
class StoreKeeper final : public QObject {
    Q_OBJECT
public:
    /// `feed` is told of every store in use; the background check runs on
    /// `pool` and ends at once when `closing` is set.
    StoreKeeper(std::filesystem::path path, BarStoreOptions options, SeriesFeed& feed, QThreadPool& pool,
                const std::atomic<bool>& closing);

    /// Opens the store (or makes it) and marks it in use by this process.
    void open();
    /// Whether the store is in use this run.
    bool hasStore() const { return m_store != nullptr; }
    /// The store in use; nothing without one. Replaced when found damaged.
    BarStore* barStore() const { return m_store.get(); }

    /// After reads and writes: notes the series dropped for unsound rows and
    /// replaces the store when SQLite found it damaged.
    void keepSound();

    /// After an unclean exit of a copy of the program, checks the whole
    /// store once, in the background, and replaces it when damaged; emits
    /// changed when done. A check cut by closing leaves the unclean exit
    /// for the next start to check.
    void checkAfterUncleanExit();

    /// What the status line says of the store: the notes of the whole run,
    /// then the one said until forgetPassingNote.
    QStringList notes() const;
    void forgetPassingNote() { m_passingNote.clear(); }

signals:
    /// The background check is done (and may have replaced the store).
    void changed();
    /// The store was found damaged and moved aside to `file`, a new one made:
    /// on opening, or where a read or write met the damage.
    void movedAside(const std::filesystem::path& file);

private:
    void take(StoreOpening opening);

    std::filesystem::path m_path;
    BarStoreOptions m_options;
    SeriesFeed& m_feed;
    QThreadPool& m_pool;
    const std::atomic<bool>& m_closing;
    std::unique_ptr<BarStore> m_store;
    std::unique_ptr<StoreUseMarker> m_marker;  ///< removed at a clean close
    bool m_checkStarted = false;
    QString m_passingNote;  ///< said once: what became of the store at start
    QString m_lastingNote;  ///< said always: no store, or one only read
};

}  // namespace zorvik
