#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "market/current_security.h"
#include "scan/qt_scan_runner.h"
#include "scan/scan_result.h"

class QLabel;
class QSortFilterProxyModel;
class QTableView;

namespace zorvik {

class ScanTableModel;

/// What the scan window needs from the main window.
struct ScanWindowDeps {
    ScanRunnerSetup runner;
    /// The securities to scan, read afresh for every scan: the watchlist's.
    std::function<std::vector<ScanTarget>()> targets;
};

/// The scan window FrmScan "自选扫描": the watchlist's securities ranked by
/// their trend votes, in sortable columns. It scans in the background, first
/// from the stored bars, then refreshing them; refresh() scans again. Closing
/// hides it and stops the scan, cutting its downloads under way; the main
/// window keeps it for the next opening.
class FrmScan final : public QWidget {
    Q_OBJECT
public:
    /// Design size in twips.
    static constexpr int kWidthTwips = 9000;
    static constexpr int kHeightTwips = 7200;

    FrmScan(QWidget* parent, ScanWindowDeps deps);

    /// Shows the window kept in `slot`, or a new one made into it, in front
    /// and scanning. Returns the window.
    static FrmScan* open(QPointer<FrmScan>& slot, QWidget* parent,
                         const std::function<ScanWindowDeps()>& deps);

    /// Scans again, downloading every period first (the automatic refresh);
    /// after the scan under way when one runs.
    void refresh();
    /// Ends the scan under way: no download starts, those under way are cut,
    /// and the scan waiting for it is dropped.
    void stopScanning();
    /// True while a scan runs.
    bool scanning() const { return m_runner->running(); }
    /// Number of scans finished since the window was made.
    int scansFinished() const { return m_scansFinished; }

    QTableView* table() const { return m_table; }
    /// The result shown in a row of the table as sorted on screen.
    const ScanResult& resultAtRow(int row) const;

signals:
    /// Enter or a double click on a row: show this security.
    void securityChosen(const zorvik::CurrentSecurity& security);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void requestScan(ScanRunner::Passes passes);
    void onScanFinished();
    void updateStatus();

    ScanWindowDeps m_deps;
    ScanRunner* m_runner = nullptr;
    ScanTableModel* m_model = nullptr;
    QSortFilterProxyModel* m_sorted = nullptr;
    QTableView* m_table = nullptr;
    QLabel* m_status = nullptr;
    std::optional<ScanRunner::Passes> m_pending;  ///< the scan to run when the one under way ends
    int m_scansFinished = 0;
};

}  // namespace zorvik
