/*
 * Paints the votes cell of an evaluated scan row as a two-coloured bar, with the bull share in the
 * rising colour, the rest in the falling colour, and the counts written across it. Cells that
 * carry no kVotesRole value are painted the usual way.
 */
#include "scan/qt_vote_bar_delegate.h"

#include <QPainter>
#include <QPoint>

#include "chart/chart_palette.h"
#include "qt/qt_color.h"
#include "scan/qt_scan_model.h"

namespace zorvik {
namespace {

// Nine trend rows with two votes each: the most one side can get.
constexpr double kMostVotes = 18;
constexpr int kMargin = 2;  // pixels between the bar and the cell's edges
constexpr int kBarWidth = 120;

}  // namespace

void VoteBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const QVariant votes = index.data(ScanTableModel::kVotesRole);
    if (!votes.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QPoint counts = votes.toPoint();
    const QRectF bar = QRectF(option.rect).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // Only the bull count sets the boundary, and the rest of the bar takes the falling colour
    // whatever the bear count. For example, 9 bulls in a bar 100 px wide put the boundary 50 px
    // from its left.
    const double boundary = bar.left() + bar.width() * (counts.x() / kMostVotes);
    // Saving and restoring the painter keeps the pen change from reaching cells painted later.
    painter->save();
    if (option.state & QStyle::State_Selected) painter->fillRect(option.rect, option.palette.highlight());
    painter->fillRect(QRectF(bar.left(), bar.top(), boundary - bar.left(), bar.height()),
                      toQColor(palette::rising));
    painter->fillRect(QRectF(boundary, bar.top(), bar.right() - boundary, bar.height()),
                      toQColor(palette::falling));
    painter->setPen(toQColor(palette::black));
    painter->drawText(bar, Qt::AlignCenter, QStringLiteral("多%1 空%2").arg(counts.x()).arg(counts.y()));
    painter->restore();
}

QSize VoteBarDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Only cells with votes ask for at least kBarWidth pixels, so the bar and its text fit.
    if (index.data(ScanTableModel::kVotesRole).isValid()) size.setWidth(std::max(size.width(), kBarWidth));
    return size;
}

}  // namespace zorvik
