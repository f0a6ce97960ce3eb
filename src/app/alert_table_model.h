#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

namespace zorvik {

/// One line of a table of the alert window as it is shown: its texts
/// column by column, the alert or event it stands for and its security.
struct AlertTableRow {
    std::int64_t id = 0;
    std::string symbol;
    QStringList cells;
    bool greyed = false;  ///< an alert switched off
};

/// The lines of one table of the alert window (the alerts set, or the
/// record of what fired), replaced as a whole when the alerts change.
class AlertTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    AlertTableModel(QStringList headers, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setRows(std::vector<AlertTableRow> rows);
    const std::vector<AlertTableRow>& rows() const { return m_rows; }

private:
    QStringList m_headers;
    std::vector<AlertTableRow> m_rows;
};

}  // namespace zorvik
