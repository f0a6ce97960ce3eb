#pragma once

#include <QObject>
#include <string>
#include <vector>

#include "alerting/trend_sights.h"
#include "qt/job_thread.h"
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

    /// Checks `symbols` unless a check runs; false when one runs.
    bool start(std::vector<std::string> symbols);
    bool running() const { return m_job.running(); }
    /// Asks the check under way to end at once.
    void stop() { m_job.stop(); }

signals:
    /// What `symbol`'s trend alerts see now.
    void snapshotReady(const std::string& symbol, const zorvik::TrendSnapshot& snapshot);
    /// The check went through every security (or was stopped).
    void finished();

private:
    void check(const std::vector<std::string>& symbols);

    ScanRunnerSetup m_setup;
    /// Last: destroying it cuts the check under way (its downloads within a
    /// fraction of a second) and waits for it.
    JobThread m_job;
};

}  // namespace zorvik
