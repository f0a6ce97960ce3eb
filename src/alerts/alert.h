#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "alerts/alert_period.h"
#include "market/date_time.h"
#include "market/trading_clock.h"

namespace zorvik {

/// What an alert waits for.
enum class AlertKind {
    Above,  ///< 上穿: the price crosses the level upwards
    Below,  ///< 下穿: the price crosses the level downwards
    Trend,  ///< 趋势转向: a trend direction or the vote majority turns on a completed bar
};

/// What turns, for a trend alert.
enum class TrendSubject : std::uint8_t {
    Main,       ///< the main trend's direction (主趋势 ↑/↓)
    Secondary,  ///< the secondary trend's direction (次趋势 ↑/↓)
    Votes,      ///< the majority of the evaluation's votes (多方/空方), over all three periods
};

inline constexpr std::array<TrendSubject, 3> kTrendSubjects = {TrendSubject::Main, TrendSubject::Secondary,
                                                               TrendSubject::Votes};

/// A set of trend subjects; by default all three.
struct TrendSubjects {
    std::uint8_t bits = 0b111;

    bool has(TrendSubject subject) const { return bits & (1u << static_cast<unsigned>(subject)); }
    void set(TrendSubject subject, bool on) {
        const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(subject));
        bits = on ? (bits | bit) : (bits & ~bit);
    }
    bool empty() const { return (bits & 0b111) == 0; }
    bool operator==(const TrendSubjects&) const = default;
};

/// A price seen for an alert, with the quote's own time (Beijing time).
struct PriceSight {
    double price = 0;
    DateTime at{};
    bool operator==(const PriceSight&) const = default;
};

/// A direction seen on a completed bar: +1 (↑, 多), -1 (↓, 空) or 0 (none).
/// A vote sight carries the 30-minute period: votes are taken over all
/// three periods and dated by the newest completed 30-minute bar.
struct TrendSight {
    TrendSubject subject = TrendSubject::Main;
    AlertPeriod period = AlertPeriod::Minutes30;
    int direction = 0;
    DateTime bar{};  ///< the completed bar's date, as the services stamp it
    bool operator==(const TrendSight&) const = default;
};

/// When an alert last fired and on what.
struct AlertFiring {
    UnixSeconds at = 0;             ///< when the program fired it
    double price = 0;               ///< the price seen (a trend alert: the bar's close, 0 when unknown)
    std::optional<DateTime> bar{};  ///< a trend alert's completed bar
    bool operator==(const AlertFiring&) const = default;
};

/// One alert as the store keeps it.
struct Alert {
    std::int64_t id = 0;   ///< 0 until the store has taken it
    std::string symbol{};  ///< "sh600000"
    std::string name{};    ///< the security's name when known ("浦发银行"), for the texts
    AlertKind kind = AlertKind::Above;
    double level = 0;  ///< price alerts: the level in yuan (points for an index)
    AlertPeriods periods{};
    TrendSubjects subjects{};
    bool enabled = true;
    /// A price alert that fired waits (false) until the price has gone back
    /// beyond the band (rearmBand) or the user re-arms it.
    bool armed = true;
    std::optional<PriceSight> lastPrice{};  ///< a price alert's last observation
    std::vector<TrendSight> lastTrend{};    ///< a trend alert's last sight per subject and period
    std::optional<AlertFiring> lastFired{};
    UnixSeconds createdAt = 0;
    bool operator==(const Alert&) const = default;
};

/// Whether the alert watches prices (上穿 or 下穿).
inline bool isPriceAlert(const Alert& alert) {
    return alert.kind != AlertKind::Trend;
}

/// The six-digit code of a market symbol ("sh600000" → "600000").
std::string codeOf(const std::string& symbol);

}  // namespace zorvik
