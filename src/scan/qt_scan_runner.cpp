/*
 * Runs scans on the JobThread in one or two passes over the targets and hands each result to the
 * GUI thread through a queued call that emits resultReady. Each pass builds one rate limiter
 * shared by its workers and gives runScan a factory. Every worker the factory makes opens its own
 * bar store connection and, outside the stored-only pass, downloads through the shared fetcher
 * when there is one. finished is emitted from the job's completion callback once the passes end or
 * are stopped.
 */
#include "scan/qt_scan_runner.h"

#include <memory>
#include <optional>

#include "scan/rate_limiter.h"
#include "scan/scan_scheduler.h"
#include "scan/scan_security.h"

namespace zorvik {

ScanRunner::ScanRunner(ScanRunnerSetup setup, QObject* parent) : QObject(parent), m_setup(std::move(setup)) {}

bool ScanRunner::start(std::vector<ScanTarget> targets, Passes passes) {
    return m_job.start(
        this,
        [this, targets = std::move(targets), passes] {
            if (passes == Passes::StoreThenDue) {
                // The stored pass evaluates every target from local bars alone; the next pass
                // scans the same targets again, refreshing only the bars that are due.
                scanPass(targets, Bars::Stored);
                scanPass(targets, Bars::DueRefreshed);
            } else {
                scanPass(targets, Bars::AllRefreshed);
            }
        },
        [this] { emit finished(); });
}

void ScanRunner::scanPass(const std::vector<ScanTarget>& targets, Bars bars) {
    // A stop during the first pass makes the second return here without scanning.
    if (m_job.stopping()) return;
    RateLimiter limiter(m_setup.downloadsPerSecond);
    auto makeWorker = [this, bars, &limiter]() -> ScanWorker {
        // Each thread has its own store connection, as a connection is not shared.
        StoreOpening opening = BarStore::open(m_setup.storePath, m_setup.storeOptions);
        std::shared_ptr<BarStore> store = std::move(opening.store);
        const std::string failure = "cannot open the bar store: " + opening.reason;
        std::shared_ptr<ScanBarSource> source;
        if (store) {
            std::optional<ScanDownloads> downloads;
            if (bars != Bars::Stored && m_setup.fetcher) {
                // A network fault keeps each row evaluated from its stored
                // bars; stopping cuts the downloads under way.
                downloads.emplace(ScanDownloads{*m_setup.fetcher, m_setup.sinaUrl, m_setup.tencentUrl,
                                                limiter, bars == Bars::AllRefreshed, true,
                                                &m_job.stopping()});
            }
            source = std::make_shared<ScanBarSource>(*store, downloads, m_setup.clock, m_job.stopping());
        }
        return [this, store, source, failure](const ScanTarget& target) -> std::optional<ScanResult> {
            std::optional<ScanResult> result;
            if (source)
                result = scanSecurity(*source, target);
            else
                result = failedScan(target, failure, "无法打开本地数据");
            if (result) {
                QMetaObject::invokeMethod(
                    this, [this, r = *result] { emit resultReady(r); }, Qt::QueuedConnection);
            }
            return result;
        };
    };
    runScan(targets, m_setup.jobs, makeWorker, m_job.stopping(), {});
}

}  // namespace zorvik
