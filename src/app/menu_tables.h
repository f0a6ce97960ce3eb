#pragma once

namespace zorvik {

/// The items of the 主要指数 menu: caption, code and symbol of each index.
struct IndexItem {
    const char* caption;
    const char* code;
    const char* symbol;
};
inline constexpr IndexItem kIndexItems[] = {
    {"上证指数", "000001", "sh000001"},   {"深证成指", "399001", "sz399001"},
    {"创业版指数", "399006", "sz399006"}, {"沪深300", "", "sh000300"},
    {"科创50", "", "sh000688"},
};

/// The minute periods of the single-period view on the menu bar.
struct MinuteItem {
    int scale;
    const char* label;
};
inline constexpr MinuteItem kMinuteItems[] = {{5, "5分钟"}, {15, "15分钟"}, {30, "30分钟"}, {60, "60分钟"}};

/// The day, week and month periods of the single-period view on the menu bar.
struct DayItem {
    const char* caption;
    const char* scale;
    const char* label;
};
inline constexpr DayItem kDayItems[] = {
    {"日线", "day", "日K"}, {"周线", "week", "周线"}, {"月线", "month", "月线"}};

}  // namespace zorvik
