#pragma once

#include <vector>

#include "alerts/alert.h"
#include "alerts/alert_event.h"
#include "app/alert_table_model.h"

namespace zorvik {

/// "上穿" or "下穿".
QString directionWord(AlertKind kind);

/// The lines of the alert window's table of alerts: security, kind, level
/// or periods, state (已启动, 等待回归, 停用) and when it last fired.
std::vector<AlertTableRow> alertRows(const std::vector<Alert>& alerts);

/// The lines of the record (预警记录) in the order given: time, security,
/// what happened (the notification's summary) and price.
std::vector<AlertTableRow> recordRows(const std::vector<AlertEvent>& record);

}  // namespace zorvik
