#pragma once

#include <string>

#include "alerts/alert.h"
#include "alerts/alert_event.h"

namespace zorvik {

/// The one line that tells what fired, shared by the notification, the
/// record and the command line: "浦发银行 600000 上穿 10.50",
/// "浦发银行 600000 30分钟 主趋势转向↑", "浦发银行 600000 多空投票转向多方".
/// Without a name, the code alone.
std::string alertSummary(const AlertEvent& event);

/// The details under the summary: the price and its time, the period and
/// the bar for a trend, and both times of a cross while the program was
/// closed; lines joined by '\n'.
std::string alertBody(const AlertEvent& event);

/// What an alert waits for, for lists: "上穿 10.50", "下穿 9.80",
/// "趋势转向 30分钟,日线 主趋势,次趋势,多空投票".
std::string alertCondition(const Alert& alert);

/// "2026-12-14 10:31:05".
std::string alertTimeText(const DateTime& at);

/// A Unix time as Beijing time, "2026-12-14 10:31:05".
std::string alertTimeText(UnixSeconds at);

}  // namespace zorvik
