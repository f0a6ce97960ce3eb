/*
 * Builds the user-facing texts of alerts and their events: the one-line summary, the details under
 * it, an alert's condition and time stamps. Private helpers format prices to two decimals, name
 * the security and render bar stamps, and are shared by the public functions.
 */
#include "alerts/alert_text.h"

#include <chrono>
#include <cstdio>

namespace zorvik {
namespace {

// 10.5 becomes "10.50".
std::string twoDecimals(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The name followed by codeOf's result, or that result alone when the name is empty.
std::string securityText(const std::string& name, const std::string& symbol) {
    return name.empty() ? codeOf(symbol) : name + " " + codeOf(symbol);
}

std::string_view subjectText(TrendSubject subject) {
    switch (subject) {
        case TrendSubject::Main:
            return "主趋势";
        case TrendSubject::Secondary:
            return "次趋势";
        case TrendSubject::Votes:
            break;
    }
    return "多空投票";
}

// A direction of 0 gives no arrow.
std::string arrowOf(int direction) {
    return direction > 0 ? "↑" : direction < 0 ? "↓" : "";
}

// The minute bars' stamp without seconds; a day bar by its date alone.
std::string barText(AlertPeriod period, const DateTime& bar) {
    char text[32];
    if (period == AlertPeriod::Day)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", bar.year, bar.month, bar.day);
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", bar.year, bar.month, bar.day, bar.hour,
                      bar.minute);
    return text;
}

}  // namespace

std::string alertTimeText(const DateTime& at) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", at.year, at.month, at.day, at.hour,
                  at.minute, at.second);
    return text;
}

std::string alertTimeText(UnixSeconds at) {
    using namespace std::chrono;
    // A fixed eight-hour offset on the Unix time, with the result read as a calendar time: 0 gives
    // "1970-01-01 08:00:00".
    const sys_seconds china{seconds{at + 8 * 60 * 60}};
    // floor, not a cast, so the day stays right for times before 1970.
    const sys_days day = floor<days>(china);
    const year_month_day date{day};
    const hh_mm_ss time{china - day};
    return alertTimeText(
        DateTime{static_cast<int>(date.year()), static_cast<int>(unsigned(date.month())),
                 static_cast<int>(unsigned(date.day())), static_cast<int>(time.hours().count()),
                 static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count())});
}

std::string alertSummary(const AlertEvent& event) {
    const std::string security = securityText(event.name, event.symbol);
    switch (event.kind) {
        case AlertKind::Above:
            return security + " 上穿 " + twoDecimals(event.level);
        case AlertKind::Below:
            return security + " 下穿 " + twoDecimals(event.level);
        case AlertKind::Trend:
            break;
    }
    // A vote event ignores its period, and any direction that is not positive reads as 空方.
    if (event.subject == TrendSubject::Votes)
        return security + " 多空投票转向" + (event.direction > 0 ? "多方" : "空方");
    return security + " " + std::string(alertPeriodLabel(event.period)) + " " +
           std::string(subjectText(event.subject)) + "转向" + arrowOf(event.direction);
}

std::string alertBody(const AlertEvent& event) {
    std::string body;
    if (event.kind == AlertKind::Trend) {
        // A vote event's bar is shown in the 30-minute form whatever period it holds.
        const AlertPeriod period =
            event.subject == TrendSubject::Votes ? AlertPeriod::Minutes30 : event.period;
        body = std::string(alertPeriodLabel(period)) + " K线 " + barText(period, event.observedAt);
        // A close of 0 or less counts as unknown and is left out.
        body += event.price > 0 ? " 收盘价 " + twoDecimals(event.price) : std::string(" 收盘");
        if (event.previousObservedAt)
            body += "\n程序关闭期间转向：上次 " + barText(period, *event.previousObservedAt) + "，本次 " +
                    barText(period, event.observedAt);
    } else {
        body = "现价 " + twoDecimals(event.price) + "  时间 " + alertTimeText(event.observedAt);
        if (event.previousObservedAt)
            body += "\n程序关闭期间穿越：上次 " + alertTimeText(*event.previousObservedAt) + "，本次 " +
                    alertTimeText(event.observedAt);
    }
    return body;
}

std::string alertCondition(const Alert& alert) {
    switch (alert.kind) {
        case AlertKind::Above:
            return "上穿 " + twoDecimals(alert.level);
        case AlertKind::Below:
            return "下穿 " + twoDecimals(alert.level);
        case AlertKind::Trend:
            break;
    }
    // Periods and subjects follow their constant arrays' order, each list joined by ','.
    std::string periods;
    for (AlertPeriod period : kAlertPeriods) {
        if (!alert.periods.has(period)) continue;
        if (!periods.empty()) periods += ",";
        periods += alertPeriodLabel(period);
    }
    std::string subjects;
    for (TrendSubject subject : kTrendSubjects) {
        if (!alert.subjects.has(subject)) continue;
        if (!subjects.empty()) subjects += ",";
        subjects += subjectText(subject);
    }
    return "趋势转向 " + periods + " " + subjects;
}

}  // namespace zorvik
