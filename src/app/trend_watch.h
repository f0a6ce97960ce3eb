#pragma once

#include <QObject>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "alerting/trend_sights.h"
#include "scan/qt_scan_runner.h"

namespace zorvik {

/// The trend check of securities not on screen, after a bar closes: on a
/// thread of its own, with its own store connection, each security's 30
/// minute, 60 minute and day bars are read from the store, refreshed first
/// through the rate limiter when due (as the scan does; the stored bars
/// stand in when the download fails), and what the trend alerts see on
/// their completed bars is handed to the GUI thread.
class TrendWatch final : public QObject {
    Q_OBJECT
public:
    /// `setup.jobs` is not used: one thread is enough for a background check.
    explicit TrendWatch(ScanRunnerSetup setup, QObject* parent = nullptr);
    /// Cuts the check under way (its downloads within a fraction of a second) and waits for it.
    ~TrendWatch() override;

    /// Checks `symbols` unless a check runs; false when one runs.
    bool start(std::vector<std::string> symbols);
    bool running() const { return m_running; }
    /// Asks the check under way to end at once.
    void stop() { m_stop = true; }

signals:
    /// What `symbol`'s trend alerts see now.
    void snapshotReady(const std::string& symbol, const zorvik::TrendSnapshot& snapshot);
    /// The check went through every security (or was stopped).
    void finished();

private:
    void check(const std::vector<std::string>& symbols);

    ScanRunnerSetup m_setup;
    std::atomic<bool> m_stop{false};
    bool m_running = false;
    std::thread m_thread;
};

}  // namespace zorvik
