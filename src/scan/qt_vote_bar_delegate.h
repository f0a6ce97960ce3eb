#pragma once

#include <QStyledItemDelegate>

namespace zorvik {

/// Paints the votes of a scan row as the evaluation window's bar in small:
/// red for the bulls from the left over bulls / 18 of the cell, green for the
/// rest, with the two counts on top. Cells without votes (error rows) are
/// painted as plain text.
class VoteBarDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace zorvik
