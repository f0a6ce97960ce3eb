/*
 * Serves a fixed header list and a vector of display rows to Qt views as a flat table. Rows change
 * only through setRows, which swaps the whole vector inside a model reset, so views drop their
 * indexes and read every cell again.
 */
#include "app/alert_table_model.h"

#include <QBrush>
#include <QColor>

namespace zorvik {

AlertTableModel::AlertTableModel(QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), m_headers(std::move(headers)) {}

int AlertTableModel::rowCount(const QModelIndex& parent) const {
    // Only the root index has rows; a valid parent would be a cell, and cells have no children in
    // this flat table.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int AlertTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QVariant AlertTableModel::data(const QModelIndex& index, int role) const {
    // An index past the last row, as from a view not yet told of a reset, yields an empty value.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const AlertTableRow& row = m_rows[static_cast<std::size_t>(index.row())];
    // QStringList::value gives an empty string for a column beyond the row's cells, so a short row
    // shows blanks. Apart from display text, only greyed rows answer a role: a grey foreground.
    if (role == Qt::DisplayRole) return row.cells.value(index.column());
    if (role == Qt::ForegroundRole && row.greyed) return QBrush(QColor(128, 128, 128));
    return {};
}

QVariant AlertTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return m_headers.value(section);
}

void AlertTableModel::setRows(std::vector<AlertTableRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

}  // namespace zorvik
