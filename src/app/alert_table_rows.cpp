/*
 * Turns alerts and fired events into the display rows of the alert window's two tables, one row
 * per input and in the same order. Each row carries the id and symbol the window passes on in its
 * signals, plus Chinese cell texts built from the period labels, two-decimal prices and the shared
 * time and summary texts. Only switched-off alerts come out greyed.
 */
#include "app/alert_table_rows.h"

#include "alerts/alert_text.h"
#include "format/number_text.h"

namespace zorvik {
namespace {

QString utf8Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// "30分钟,日线": the panels' own labels.
QString periodsText(AlertPeriods periods) {
    // Labels follow kAlertPeriods order, not the order the periods were set in; a set with no
    // period gives an empty string.
    QStringList labels;
    for (AlertPeriod period : kAlertPeriods)
        if (periods.has(period)) {
            const std::string_view label = alertPeriodLabel(period);
            labels << QString::fromUtf8(label.data(), static_cast<int>(label.size()));
        }
    return labels.join(',');
}

QString securityText(const std::string& name, const std::string& symbol) {
    const QString code = utf8Text(codeOf(symbol));
    // Without a name the cell holds only the code taken from the symbol; with one it reads the
    // name, a space, then the code.
    return name.empty() ? code : utf8Text(name) + ' ' + code;
}

}  // namespace

QString directionWord(AlertKind kind) {
    return kind == AlertKind::Above ? QStringLiteral("上穿") : QStringLiteral("下穿");
}

std::vector<AlertTableRow> alertRows(const std::vector<Alert>& alerts) {
    std::vector<AlertTableRow> rows;
    for (const Alert& alert : alerts) {
        const QString kind =
            alert.kind == AlertKind::Trend ? QStringLiteral("趋势") : directionWord(alert.kind);
        const QString levelOrPeriods =
            alert.kind == AlertKind::Trend ? periodsText(alert.periods) : utf8Text(fixedText(alert.level, 2));
        // A switched-off alert reads 停用 whatever its armed flag; an enabled one reads 已启动 when
        // armed and 等待回归 when not.
        const QString state = !alert.enabled ? QStringLiteral("停用")
                              : alert.armed  ? QStringLiteral("已启动")
                                             : QStringLiteral("等待回归");
        const QString fired = alert.lastFired ? utf8Text(alertTimeText(alert.lastFired->at)) : QString();
        rows.push_back(
            AlertTableRow{alert.id,
                          alert.symbol,
                          {securityText(alert.name, alert.symbol), kind, levelOrPeriods, state, fired},
                          !alert.enabled});
    }
    return rows;
}

std::vector<AlertTableRow> recordRows(const std::vector<AlertEvent>& record) {
    std::vector<AlertTableRow> rows;
    for (const AlertEvent& event : record) {
        // A price of zero or below leaves the price cell blank rather than showing 0.00.
        const QString price = event.price > 0 ? utf8Text(fixedText(event.price, 2)) : QString();
        // Record rows are never greyed; their id is the event's, not an alert's.
        rows.push_back(
            AlertTableRow{event.id,
                          event.symbol,
                          {utf8Text(alertTimeText(event.firedAt)), securityText(event.name, event.symbol),
                           utf8Text(alertSummary(event)), price},
                          false});
    }
    return rows;
}

}  // namespace zorvik
