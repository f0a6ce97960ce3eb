#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/alert_table_model.h"

class QPushButton;
class QTableView;

namespace zorvik {

/// The alert window: the alerts set (security, kind, level or periods,
/// armed or waiting, last fired) with buttons to add, edit, delete and
/// switch one on or off, and below it the record of what fired, newest
/// first, with 清除. It shows what it is given and says what the user asked
/// for; the main window does it.
class AlertWindow final : public QWidget {
    Q_OBJECT
public:
    explicit AlertWindow(QWidget* parent);

    void setAlerts(std::vector<AlertTableRow> rows);
    void setRecord(std::vector<AlertTableRow> rows);
    QTableView* alertTable() const { return m_alerts; }
    QTableView* recordTable() const { return m_record; }

signals:
    void addWanted();
    void editWanted(std::int64_t id);
    void removeWanted(std::int64_t id);
    /// 启用/停用 on the alert selected.
    void switchWanted(std::int64_t id);
    void clearWanted();
    /// A line of the record was double-clicked (or Enter pressed on it).
    void recordOpened(const std::string& symbol);

private:
    /// The id of the alert selected; nothing when none is.
    std::optional<std::int64_t> selectedAlert() const;
    void updateButtons();

    AlertTableModel* m_alertRows;
    AlertTableModel* m_recordRows;
    QTableView* m_alerts;
    QTableView* m_record;
    QPushButton* m_edit;
    QPushButton* m_remove;
    QPushButton* m_switch;
    QPushButton* m_clear;
};

}  // namespace zorvik
