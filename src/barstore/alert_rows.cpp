/*
 * Maps price and trend alerts and their fired events to and from rows of the SQLite tables alerts
 * and alert_events. Enums are stored as fixed text keys, dates as storedDate integers, and an
 * alert's trend sights as one text column. Each reader checks every decoded value and rejects the
 * row rather than guessing. alertOfRow reads columns in kAlertColumns order, while inserts and
 * updates bind the settings from parameter 1 and the state from 7 through bindSettings and
 * bindState, so the SQL column lists and these helpers must change together.
 */
#include "barstore/alert_rows.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <cmath>
#include <sstream>

#include "barstore/stored_date.h"
#include "market/current_security.h"
#include "market/quote.h"

namespace zorvik {
namespace {

// An out-of-range kind value also ends up here and is stored as "trend".
const char* kindKey(AlertKind kind) {
    switch (kind) {
        case AlertKind::Above:
            return "above";
        case AlertKind::Below:
            return "below";
        case AlertKind::Trend:
            break;
    }
    return "trend";
}

// Exact, case-sensitive match; any other text, an empty column included, gives no kind, and the
// reader rejects the row.
std::optional<AlertKind> kindOfKey(const std::string& key) {
    if (key == "above") return AlertKind::Above;
    if (key == "below") return AlertKind::Below;
    if (key == "trend") return AlertKind::Trend;
    return std::nullopt;
}

const char* subjectKey(TrendSubject subject) {
    switch (subject) {
        case TrendSubject::Main:
            return "main";
        case TrendSubject::Secondary:
            return "secondary";
        case TrendSubject::Votes:
            break;
    }
    return "votes";
}

std::optional<TrendSubject> subjectOfKey(const std::string& key) {
    for (TrendSubject subject : kTrendSubjects)
        if (key == subjectKey(subject)) return subject;
    return std::nullopt;
}

std::optional<AlertPeriod> periodOfKey(const std::string& key) {
    for (AlertPeriod period : kAlertPeriods)
        if (key == alertPeriodKey(period)) return period;
    return std::nullopt;
}

// A stored number that decodes to no calendar date, such as a corrupted column, gives nothing, so
// no alert or event is built around an impossible day.
std::optional<DateTime> storedDateTime(std::int64_t stored) {
    const DateTime date = dateFromStored(stored);
    if (!isCalendarDateTime(date)) return std::nullopt;
    return date;
}

// Keeps a price within the quote range: NaN, infinities, negatives and values above
// kLargestQuoteNumber all fail.
bool soundPrice(double price) {
    return std::isfinite(price) && price >= 0 && price <= kLargestQuoteNumber;
}

// Writes each sight as four blank-separated fields (subject, period key, direction, stored date)
// with ';' between sights, e.g. "main P 1 N;votes P -1 N"; no sights gives an empty text.
std::string sightsText(const std::vector<TrendSight>& sights) {
    std::string text;
    for (const TrendSight& sight : sights) {
        if (!text.empty()) text += ';';
        text += std::string(subjectKey(sight.subject)) + ' ' + std::string(alertPeriodKey(sight.period)) +
                ' ' + std::to_string(sight.direction) + ' ' + std::to_string(storedDate(sight.bar));
    }
    return text;
}

std::optional<std::vector<TrendSight>> sightsOfText(const std::string& text) {
    std::vector<TrendSight> sights;
    std::istringstream all(text);
    std::string item;
    // An empty text yields no item and so a valid, empty list; an empty item between two ';' fails
    // the field read below and rejects the whole text.
    while (std::getline(all, item, ';')) {
        std::istringstream fields(item);
        std::string subject;
        std::string period;
        int direction = 0;
        std::int64_t at = 0;
        // Fields after the fourth are ignored; a non-numeric direction or date fails here.
        if (!(fields >> subject >> period >> direction >> at)) return std::nullopt;
        const auto s = subjectOfKey(subject);
        const auto p = periodOfKey(period);
        const auto bar = storedDateTime(at);
        if (!s || !p || !bar || direction < -1 || direction > 1) return std::nullopt;
        sights.push_back(TrendSight{*s, *p, direction, *bar});
    }
    return sights;
}

// Binds the state columns shared by inserts and updates, from `first` on:
// name, armed, seen_price, seen_at, seen_trend, fired_at, fired_price, fired_bar.
void bindState(SQLite::Statement& statement, int first, const Alert& alert) {
    // Fills slots first to first+7 in this order; insertAlert and updateAlert pass 7,
    // updateAlertState passes 1.
    statement.bind(first, alert.name);
    statement.bind(first + 1, alert.armed ? 1 : 0);
    // The last sight's price and time are written together or are both NULL; alertOfRow reads a
    // sight only when both columns are non-NULL.
    if (alert.lastPrice) {
        statement.bind(first + 2, alert.lastPrice->price);
        statement.bind(first + 3, static_cast<std::int64_t>(storedDate(alert.lastPrice->at)));
    } else {
        statement.bind(first + 2);
        statement.bind(first + 3);
    }
    statement.bind(first + 4, sightsText(alert.lastTrend));
    if (alert.lastFired) {
        statement.bind(first + 5, static_cast<std::int64_t>(alert.lastFired->at));
        statement.bind(first + 6, alert.lastFired->price);
        // A firing without a bar leaves fired_bar NULL, which alertOfRow reads back as no bar
        // rather than as a bad row.
        if (alert.lastFired->bar)
            statement.bind(first + 7, static_cast<std::int64_t>(storedDate(*alert.lastFired->bar)));
        else
            statement.bind(first + 7);
    } else {
        statement.bind(first + 5);
        statement.bind(first + 6);
        statement.bind(first + 7);
    }
}

// Binds what the user sets, from `first` on: symbol, kind, level, periods,
// subjects, enabled.
void bindSettings(SQLite::Statement& statement, int first, const Alert& alert) {
    statement.bind(first, alert.symbol);
    statement.bind(first + 1, kindKey(alert.kind));
    statement.bind(first + 2, alert.level);
    // Periods and subjects are stored as their bit sets; alertOfRow keeps only the low three bits
    // of each.
    statement.bind(first + 3, static_cast<int>(alert.periods.bits));
    statement.bind(first + 4, static_cast<int>(alert.subjects.bits));
    statement.bind(first + 5, alert.enabled ? 1 : 0);
}

// Reads one row of readAlertEvents' select, columns 0 to 13 in its order; `sound` tells whether
// every key, date, symbol and price decoded, and only then are kind, subject, period and
// observedAt filled in.
AlertEvent eventOfRow(SQLite::Statement& row, bool& sound) {
    AlertEvent event;
    event.id = row.getColumn(0).getInt64();
    event.alertId = row.getColumn(1).getInt64();
    event.symbol = row.getColumn(2).getString();
    event.name = row.getColumn(3).getString();
    const auto kind = kindOfKey(row.getColumn(4).getString());
    const auto subject = subjectOfKey(row.getColumn(5).getString());
    const auto period = periodOfKey(row.getColumn(6).getString());
    event.direction = row.getColumn(7).getInt();
    event.firedAt = row.getColumn(8).getInt64();
    const auto observed = storedDateTime(row.getColumn(9).getInt64());
    // A NULL previous_at means no earlier observation; a non-NULL value that fails to decode
    // leaves previousObservedAt empty and makes the row unsound below.
    if (!row.getColumn(10).isNull()) event.previousObservedAt = storedDateTime(row.getColumn(10).getInt64());
    event.price = row.getColumn(11).getDouble();
    event.level = row.getColumn(12).getDouble();
    event.seen = row.getColumn(13).getInt() != 0;
    sound = kind && subject && period && observed && isMarketSymbol(event.symbol) &&
            soundPrice(event.price) && soundPrice(event.level) &&
            (row.getColumn(10).isNull() || event.previousObservedAt);
    if (sound) {
        event.kind = *kind;
        event.subject = *subject;
        event.period = *period;
        event.observedAt = *observed;
    }
    return event;
}

}  // namespace

// alertOfRow reads columns by index in this order, so any SELECT feeding it must list them exactly
// so.
const char* const kAlertColumns =
    "id, symbol, name, kind, level, periods, subjects, enabled, armed, seen_price, seen_at, seen_trend, "
    "fired_at, fired_price, fired_bar, created_at";

std::optional<Alert> alertOfRow(SQLite::Statement& row) {
    Alert alert;
    alert.id = row.getColumn(0).getInt64();
    alert.symbol = row.getColumn(1).getString();
    alert.name = row.getColumn(2).getString();
    const auto kind = kindOfKey(row.getColumn(3).getString());
    // An unknown kind or a symbol that is not a market symbol rejects the row before the rest is
    // read.
    if (!kind || !isMarketSymbol(alert.symbol)) return std::nullopt;
    alert.kind = *kind;
    alert.level = row.getColumn(4).getDouble();
    if (!soundPrice(alert.level)) return std::nullopt;
    // Keeps only the low three bits, so a stored 13 (0b1101) becomes 5 (0b101).
    alert.periods.bits = static_cast<std::uint8_t>(row.getColumn(5).getInt() & 0b111);
    alert.subjects.bits = static_cast<std::uint8_t>(row.getColumn(6).getInt() & 0b111);
    alert.enabled = row.getColumn(7).getInt() != 0;
    alert.armed = row.getColumn(8).getInt() != 0;
    // A sight with only one of seen_price and seen_at set is dropped without rejecting the row.
    if (!row.getColumn(9).isNull() && !row.getColumn(10).isNull()) {
        const double price = row.getColumn(9).getDouble();
        const auto at = storedDateTime(row.getColumn(10).getInt64());
        if (!soundPrice(price) || !at) return std::nullopt;
        alert.lastPrice = PriceSight{price, *at};
    }
    auto sights = sightsOfText(row.getColumn(11).getString());
    if (!sights) return std::nullopt;
    alert.lastTrend = std::move(*sights);
    // fired_at decides whether a firing exists; fired_price is then read as is, and a NULL price
    // reads as 0.
    if (!row.getColumn(12).isNull()) {
        AlertFiring fired{row.getColumn(12).getInt64(), row.getColumn(13).getDouble(), std::nullopt};
        if (!row.getColumn(14).isNull()) {
            fired.bar = storedDateTime(row.getColumn(14).getInt64());
            if (!fired.bar) return std::nullopt;
        }
        alert.lastFired = fired;
    }
    alert.createdAt = row.getColumn(15).getInt64();
    return alert;
}

// Binds settings to slots 1 to 6, state to 7 to 14 and created_at to 15, then writes the new rowid
// back into alert.id.
void insertAlert(SQLite::Database& db, Alert& alert) {
    SQLite::Statement insert(
        db,
        "INSERT INTO alerts (symbol, kind, level, periods, subjects, enabled, name, armed, "
        "seen_price, seen_at, seen_trend, fired_at, fired_price, fired_bar, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    bindSettings(insert, 1, alert);
    bindState(insert, 7, alert);
    insert.bind(15, static_cast<std::int64_t>(alert.createdAt));
    insert.exec();
    // The last insert rowid belongs to the connection, so it is read right after this insert,
    // before any other insert on db.
    alert.id = db.getLastInsertRowid();
}

// Rewrites every column but created_at, which keeps its first value; an id with no row changes
// nothing and raises no error.
void updateAlert(SQLite::Database& db, const Alert& alert) {
    SQLite::Statement update(db,
                             "UPDATE alerts SET symbol = ?, kind = ?, level = ?, periods = ?, subjects = ?, "
                             "enabled = ?, name = ?, armed = ?, seen_price = ?, seen_at = ?, seen_trend = ?, "
                             "fired_at = ?, fired_price = ?, fired_bar = ? WHERE id = ?");
    bindSettings(update, 1, alert);
    bindState(update, 7, alert);
    update.bind(15, static_cast<std::int64_t>(alert.id));
    update.exec();
}

// Writes only the state columns and leaves the user's settings as stored.
void updateAlertState(SQLite::Database& db, const Alert& alert) {
    SQLite::Statement update(
        db,
        "UPDATE alerts SET name = ?, armed = ?, seen_price = ?, seen_at = ?, seen_trend = ?, "
        "fired_at = ?, fired_price = ?, fired_bar = ? WHERE id = ?");
    bindState(update, 1, alert);
    update.bind(9, static_cast<std::int64_t>(alert.id));
    update.exec();
}

// Deletes the alert row only; its rows in alert_events are not touched here.
void deleteAlert(SQLite::Database& db, std::int64_t id) {
    SQLite::Statement remove(db, "DELETE FROM alerts WHERE id = ?");
    remove.bind(1, static_cast<std::int64_t>(id));
    remove.exec();
}

void insertAlertEvent(SQLite::Database& db, AlertEvent& event) {
    SQLite::Statement insert(
        db,
        "INSERT INTO alert_events (alert_id, symbol, name, kind, subject, period, direction, "
        "fired_at, observed_at, previous_at, price, level, seen) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, static_cast<std::int64_t>(event.alertId));
    insert.bind(2, event.symbol);
    insert.bind(3, event.name);
    insert.bind(4, kindKey(event.kind));
    insert.bind(5, subjectKey(event.subject));
    insert.bind(6, std::string(alertPeriodKey(event.period)));
    insert.bind(7, event.direction);
    insert.bind(8, static_cast<std::int64_t>(event.firedAt));
    // observedAt must hold a valid date here, because eventOfRow rejects an event whose
    // observed_at does not decode.
    insert.bind(9, static_cast<std::int64_t>(storedDate(event.observedAt)));
    if (event.previousObservedAt)
        insert.bind(10, static_cast<std::int64_t>(storedDate(*event.previousObservedAt)));
    else
        insert.bind(10);
    insert.bind(11, event.price);
    insert.bind(12, event.level);
    insert.bind(13, event.seen ? 1 : 0);
    insert.exec();
    event.id = db.getLastInsertRowid();
}

// Returns up to `limit` events, highest id first; rows that do not decode are skipped, so fewer
// may come back.
std::vector<AlertEvent> readAlertEvents(SQLite::Database& db, int limit) {
    SQLite::Statement query(db,
                            "SELECT id, alert_id, symbol, name, kind, subject, period, direction, fired_at, "
                            "observed_at, previous_at, price, level, seen FROM alert_events "
                            "ORDER BY id DESC LIMIT ?");
    // In SQLite a negative LIMIT sets no upper bound, so every event is read.
    query.bind(1, limit);
    std::vector<AlertEvent> events;
    while (query.executeStep()) {
        bool sound = false;
        AlertEvent event = eventOfRow(query, sound);
        if (sound) events.push_back(std::move(event));
    }
    return events;
}

}  // namespace zorvik
