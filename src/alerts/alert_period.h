#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvik {

/// A period whose trend an alert can watch: the three panels of GPSJ.
enum class AlertPeriod : std::uint8_t { Minutes30, Minutes60, Day };

inline constexpr std::array<AlertPeriod, 3> kAlertPeriods = {AlertPeriod::Minutes30, AlertPeriod::Minutes60,
                                                             AlertPeriod::Day};

/// A price per period, in the order of kAlertPeriods (0: none).
using PeriodPrices = std::array<double, 3>;

/// The price of `period` in `prices`.
inline double priceOf(const PeriodPrices& prices, AlertPeriod period) {
    return prices[static_cast<std::size_t>(period)];
}

/// A set of periods; by default all three.
struct AlertPeriods {
    std::uint8_t bits = 0b111;

    bool has(AlertPeriod period) const { return bits & (1u << static_cast<unsigned>(period)); }
    void set(AlertPeriod period, bool on) {
        const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(period));
        bits = on ? (bits | bit) : (bits & ~bit);
    }
    bool empty() const { return (bits & 0b111) == 0; }
    bool operator==(const AlertPeriods&) const = default;
};

/// "30m", "60m", "day": the keys the command line and the store use.
std::string_view alertPeriodKey(AlertPeriod period);

/// "30分钟", "60分钟", "日线": the panels' own labels.
std::string_view alertPeriodLabel(AlertPeriod period);

/// Reads a comma-separated list of period keys ("30m,60m,day"); nothing
/// for an empty list, an unknown key or a key given twice.
std::optional<AlertPeriods> parseAlertPeriods(std::string_view text);

/// The periods' keys joined by ',' in panel order ("30m,day").
std::string alertPeriodKeys(AlertPeriods periods);

/// Minutes per bar of a minute period (30, 60); 0 for the day.
int alertPeriodMinutes(AlertPeriod period);

}  // namespace zorvik
