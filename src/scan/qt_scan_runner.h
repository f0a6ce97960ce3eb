#pragma once

#include <QObject>
#include <filesystem>
#include <string>
#include <vector>

#include "barstore/bar_store.h"
#include "qt/job_thread.h"
#include "scan/scan_bar_source.h"
#include "scan/scan_result.h"

namespace zorvik {

class Fetcher;

/// Where a window's scans read and download their bars.
struct ScanRunnerSetup {
    std::filesystem::path storePath;  ///< the bar store; each scan thread opens its own connection
    BarStoreOptions storeOptions{};
    Fetcher* fetcher = nullptr;  ///< shared by the scan threads; must outlive the runner
    std::string sinaUrl;         ///< scheme and host of the minute-bar service
    std::string tencentUrl;      ///< scheme and host of the day-bar service
    ScanBarSource::Clock clock;  ///< called on the scan threads
    int jobs = 4;                ///< scan threads at most
    double downloadsPerSecond = 8;
};

/// Runs scans of a list of securities on a thread of its own, so the window
/// that shows them never waits. Each result is handed to the GUI thread as
/// it is finished.
class ScanRunner final : public QObject {
    Q_OBJECT
public:
    explicit ScanRunner(ScanRunnerSetup setup, QObject* parent = nullptr);
    /// How a scan gets its bars.
    enum class Passes {
        StoreThenDue,  ///< the stored bars alone, then again refreshing the bars that are due
        RefreshAll,    ///< every period downloaded first
    };
    /// Starts scanning `targets` unless a scan runs. Returns false when one runs.
    bool start(std::vector<ScanTarget> targets, Passes passes);
    /// Asks the scan under way to end: downloads not yet started are skipped,
    /// those under way are cut within a fraction of a second.
    void stop() { m_job.stop(); }
    /// True from start until finished is emitted.
    bool running() const { return m_job.running(); }

signals:
    /// One security scanned, on the GUI thread.
    void resultReady(const zorvik::ScanResult& result);
    /// The scan has ended, completed or stopped.
    void finished();

private:
    enum class Bars { Stored, DueRefreshed, AllRefreshed };
    void scanPass(const std::vector<ScanTarget>& targets, Bars bars);

    ScanRunnerSetup m_setup;
    /// Last: destroying it stops the scan under way and waits for its
    /// threads, which cut their downloads within a fraction of a second.
    JobThread m_job;
};

}  // namespace zorvik
