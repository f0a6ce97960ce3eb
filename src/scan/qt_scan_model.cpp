/*
 * Presents scan results as a Qt table model, one row per security, in the order rankScanResults
 * gives. data answers the display, tooltip, alignment and foreground roles plus two custom roles.
 * kSortRole gives every cell a comparable value, with error rows at kNoValue in the numeric
 * columns, and kVotesRole gives the vote counts for painting. setResult replaces or appends a row,
 * re-ranks the whole list and moves the persistent indexes by symbol. keepOnly removes the rows of
 * symbols that are no longer listed.
 */
#include "scan/qt_scan_model.h"

#include <QDateTime>
#include <QPoint>
#include <QTimeZone>
#include <algorithm>
#include <set>

#include "chart/chart_palette.h"
#include "format/number_text.h"
#include "qt/qt_color.h"
#include "scan/scan_periods.h"
#include "scan/scan_ranking.h"

namespace zorvik {
namespace {

// Error rows sort below every number of the numeric columns.
constexpr double kNoValue = -1e300;

// Row of the newest main trend of GPSJ panel `panel` in the evaluation table.
int mainTrendRow(int panel) {
    // Each panel takes three rows of the evaluation table, its newest main trend first: Trend30
    // reads row 0, Trend60 row 3 and TrendDay row 6.
    return 3 * panel;
}

// When stored bars were refreshed, in China time (the market's), and
// "离线" before it when a download failed and they stand in.
QString asOfText(const ScanResult& result) {
    QString text = result.offline ? QStringLiteral("离线 ") : QString();
    if (result.asOf) {
        // A fixed UTC+8 offset keeps the text independent of the machine's zone; for example, 0
        // seconds shows as 01-01 08:00.
        const QDateTime at = QDateTime::fromSecsSinceEpoch(*result.asOf, QTimeZone(8 * 3600));
        text += at.toString(QStringLiteral("MM-dd HH:mm"));
    }
    // Trimming drops the space after 离线 when there is no time, and a row neither offline nor dated
    // gives an empty string.
    return text.trimmed();
}

QColor riseColour(double change) {
    // Zero falls on the falling side here, and the callers skip colouring a value of exactly zero.
    return toQColor(change > 0 ? palette::rising : palette::falling);
}

QString arrowOf(double direction) {
    if (direction > 0) return QStringLiteral("↑");
    if (direction < 0) return QStringLiteral("↓");
    return QStringLiteral("→");
}

}  // namespace

ScanTableModel::ScanTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int ScanTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_results.size());
}

int ScanTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ScanTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case Name:
            return QStringLiteral("名称");
        case Code:
            return QStringLiteral("代码");
        case Votes:
            return QStringLiteral("多空");
        case Price:
            return QStringLiteral("现价");
        case Change:
            return QStringLiteral("涨幅");
        case AsOf:
            return QStringLiteral("数据时间");
        default:
            // The trend columns take their labels from kScanPeriods in column order, with Trend30
            // reading entry 0.
            return QString::fromUtf8(kScanPeriods[section - Trend30].label);
    }
}

QVariant ScanTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const ScanResult& result = m_results[index.row()];
    const int column = index.column();
    if (column == Name || column == Code) {
        // Name and code answer the sort role with the same text they show, so they sort as
        // strings, error rows included.
        if (role != Qt::DisplayRole && role != kSortRole) return {};
        return QString::fromStdString(column == Name ? result.target.name : result.target.code);
    }
    if (column == AsOf) {
        if (role == Qt::DisplayRole || role == kSortRole) return asOfText(result);
        return {};
    }
    if (!result.evaluation) {
        // The reason stands where the votes would be, whole in its tooltip;
        // the other cells stay empty.
        if (column == Votes && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
            return QString::fromStdString(result.reason);
        if (role == kSortRole) return kNoValue;
        return {};
    }
    const SecurityEvaluation& evaluation = *result.evaluation;
    // Votes get no alignment and, for an evaluated row, no display text: their only value is the
    // kVotesRole counts.
    if (role == Qt::TextAlignmentRole && column != Votes) return int(Qt::AlignCenter);
    switch (column) {
        case Votes:
            if (role == kVotesRole) return QPoint(evaluation.list.bullCount, evaluation.list.bearCount);
            // Most bulls first, then fewest bears, as the ranking.
            if (role == kSortRole) return evaluation.list.bullCount * 100.0 - evaluation.list.bearCount;
            return {};
        case Price: {
            // Row 9 of the evaluation table holds the price, and an empty value shows and sorts as
            // 0.
            const double price = evaluation.table[9].value.value_or(0.0);
            // As the chart prints it: no padding to three decimals.
            if (role == Qt::DisplayRole) return QString::fromStdString(shortestText(roundHalfEven(price, 3)));
            if (role == kSortRole) return price;
            return {};
        }
        case Change: {
            // A missing day change leaves the cell blank and sorts it with the error rows.
            if (!result.dayChange) return role == kSortRole ? QVariant(kNoValue) : QVariant();
            const double change = *result.dayChange;
            // The change is a fraction: 0.0123 shows as 1.23%.
            if (role == Qt::DisplayRole) return QString::fromStdString(fixedText(change * 100, 2)) + "%";
            if (role == Qt::ForegroundRole && change != 0) return riseColour(change);
            if (role == kSortRole) return change;
            return {};
        }
        default: {
            // A missing direction counts as 0, which gives a sideways arrow and no colour.
            const double direction = evaluation.table[mainTrendRow(column - Trend30)].direction.value_or(0.0);
            if (role == Qt::DisplayRole) return arrowOf(direction);
            if (role == Qt::ForegroundRole)
                return direction != 0 ? QVariant(riseColour(direction)) : QVariant();
            if (role == kSortRole) return direction;
            return {};
        }
    }
}

void ScanTableModel::setResult(ScanResult result) {
    auto same = [&](const ScanResult& r) { return r.target.symbol == result.target.symbol; };
    if (auto it = std::find_if(m_results.begin(), m_results.end(), same); it != m_results.end()) {
        // A replaced row stays in place until the ranking below moves it, so only a layout change
        // is announced. A new row is first inserted at the end and then moved within the same
        // layout change.
        emit layoutAboutToBeChanged();
        *it = std::move(result);
    } else {
        const int row = int(m_results.size());
        beginInsertRows({}, row, row);
        m_results.push_back(std::move(result));
        endInsertRows();
        emit layoutAboutToBeChanged();
    }
    // Selections and the current cell follow their security to its new row.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::string> symbols;
    // The symbols are read before ranking because the rows under the persistent indexes change
    // once the list is reordered.
    for (const QModelIndex& index : before) symbols.push_back(m_results[index.row()].target.symbol);
    rankScanResults(m_results);
    QModelIndexList after;
    for (int i = 0; i < before.size(); ++i) {
        auto it = std::find_if(m_results.begin(), m_results.end(),
                               [&](const ScanResult& r) { return r.target.symbol == symbols[i]; });
        // Each index moves to the row now holding its symbol and keeps its column.
        after << createIndex(int(it - m_results.begin()), before[i].column());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void ScanTableModel::keepOnly(const std::vector<ScanTarget>& targets) {
    std::set<std::string> kept;
    for (const ScanTarget& target : targets) kept.insert(target.symbol);
    // Walking from the end means erasing a row leaves the rows still to be checked at their
    // indexes, and each removal is announced on its own.
    for (int row = int(m_results.size()) - 1; row >= 0; --row) {
        if (kept.count(m_results[row].target.symbol)) continue;
        beginRemoveRows({}, row, row);
        m_results.erase(m_results.begin() + row);
        endRemoveRows();
    }
}

}  // namespace zorvik
