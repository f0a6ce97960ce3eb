#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "scan/scan_result.h"

namespace zorvik {

/// The rows of the scan window: one per scanned security, kept in the order
/// rankScanResults gives. A new result for a symbol replaces its row.
class ScanTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    /// Columns left to right; one main-trend arrow column per GPSJ panel; the
    /// last says when stored bars were refreshed, and that a row is offline.
    enum Column { Name, Code, Votes, Price, Change, Trend30, Trend60, TrendDay, AsOf, ColumnCount };
    /// The value a column sorts by: text for the name and code, numbers otherwise.
    static constexpr int kSortRole = Qt::UserRole;
    /// The votes of an evaluated row as a QPoint(bulls, bears); nothing for an error row.
    static constexpr int kVotesRole = Qt::UserRole + 1;

    explicit ScanTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    /// Puts `result` in the row of its symbol (a new row when there is none)
    /// and moves the rows to their ranked places.
    void setResult(ScanResult result);
    /// Drops the rows of symbols not among `targets` (taken off the watchlist).
    void keepOnly(const std::vector<ScanTarget>& targets);
    const ScanResult& resultAt(int row) const { return m_results[row]; }

private:
    std::vector<ScanResult> m_results;
};

}  // namespace zorvik
