#include "scan/scan_window.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

#include "qt/twips_scale.h"
#include "scan/qt_scan_model.h"
#include "scan/qt_vote_bar_delegate.h"

namespace zorvik {

FrmScan::FrmScan(QWidget* parent, ScanWindowDeps deps)
    : QWidget(parent, Qt::Window), m_deps(std::move(deps)) {
    setObjectName(QStringLiteral("FrmScan"));
    setWindowTitle(QStringLiteral("自选扫描"));
    const TwipsScale scale(*this);
    resize(scale.pixels({kWidthTwips}), scale.pixels({kHeightTwips}));

    m_runner = new ScanRunner(m_deps.runner, this);
    m_model = new ScanTableModel(this);
    connect(m_runner, &ScanRunner::resultReady, m_model, &ScanTableModel::setResult);
    connect(m_runner, &ScanRunner::resultReady, this, &FrmScan::updateStatus);
    connect(m_runner, &ScanRunner::finished, this, &FrmScan::onScanFinished);

    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_model);
    m_sorted->setSortRole(ScanTableModel::kSortRole);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("scanTable"));
    m_table->setModel(m_sorted);
    m_table->setItemDelegateForColumn(ScanTableModel::Votes, new VoteBarDelegate(m_table));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // Every column as wide as its texts; the vote bar takes the rest.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(ScanTableModel::Votes, QHeaderView::Stretch);
    // The rows stay in ranked order until a column header is clicked.
    m_table->horizontalHeader()->setSortIndicatorShown(true);
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_table->setSortingEnabled(true);
    // Enter and a double click both activate the row.
    connect(m_table, &QTableView::activated, this, [this](const QModelIndex& index) {
        const ScanTarget& target = resultAtRow(index.row()).target;
        emit securityChosen(CurrentSecurity{target.code, target.symbol, target.name});
    });

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("scanStatus"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(m_status);
}

FrmScan* FrmScan::open(QPointer<FrmScan>& slot, QWidget* parent,
                       const std::function<ScanWindowDeps()>& deps) {
    const bool fresh = !slot;
    if (fresh) slot = new FrmScan(parent, deps());
    slot->setWindowState(slot->windowState() & ~Qt::WindowMinimized);
    const bool wasHidden = !slot->isVisible();
    slot->show();
    slot->raise();
    slot->activateWindow();
    // The stored bars first, which the main window may have refreshed since
    // the window was closed; a window still on screen goes on as it is.
    if (fresh || wasHidden) slot->requestScan(ScanRunner::Passes::StoreThenDue);
    return slot;
}

const ScanResult& FrmScan::resultAtRow(int row) const {
    return m_model->resultAt(m_sorted->mapToSource(m_sorted->index(row, 0)).row());
}

void FrmScan::refresh() {
    requestScan(ScanRunner::Passes::RefreshAll);
}

void FrmScan::requestScan(ScanRunner::Passes passes) {
    // One scan at a time; a stopped one may still be finishing its downloads.
    if (m_runner->running()) {
        m_pending = passes;
        return;
    }
    std::vector<ScanTarget> targets = m_deps.targets();
    m_model->keepOnly(targets);
    m_runner->start(std::move(targets), passes);
    updateStatus();
}

void FrmScan::onScanFinished() {
    ++m_scansFinished;
    updateStatus();
    const std::optional<ScanRunner::Passes> next = std::exchange(m_pending, std::nullopt);
    if (next && isVisible()) requestScan(*next);
}

void FrmScan::updateStatus() {
    const QString count = QStringLiteral("%1 只").arg(m_model->rowCount());
    m_status->setText(m_runner->running() ? QStringLiteral("正在扫描… ") + count : count);
}

void FrmScan::stopScanning() {
    m_runner->stop();
    m_pending.reset();
}

void FrmScan::closeEvent(QCloseEvent* event) {
    // Hidden, not destroyed: the main window keeps it for the next opening.
    stopScanning();
    QWidget::closeEvent(event);
}

}  // namespace zorvik
