/*
 * Places moments on a chart's bar rows, which are not evenly spaced in time. The axis keeps each
 * bar's stamp as a count of minutes since 1970-01-01 and maps between moments and fractional rows.
 * Between neighbouring stamps it interpolates, and past either end it extrapolates at one bar
 * length; minuteTime turns a count back into a DateTime. The stamps must ascend for the search in
 * rowOf.
 */
#include "drawings/time_axis.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace zorvik {

std::int64_t minuteCount(const DateTime& time) {
    using namespace std::chrono;
    const year_month_day date{year{time.year}, month{static_cast<unsigned>(time.month)},
                              day{static_cast<unsigned>(time.day)}};
    const std::int64_t days = sys_days{date}.time_since_epoch().count();
    return days * 1440 + time.hour * 60 + time.minute;
}

DateTime minuteTime(std::int64_t minutes) {
    using namespace std::chrono;
    // Floor division, so negative counts fall on the day before: -1 gives days -1 and minute 1439
    // of that day, 23:59 on 1969-12-31.
    const std::int64_t days = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
    const std::int64_t inDay = minutes - days * 1440;
    const year_month_day date{sys_days{std::chrono::days{days}}};
    return DateTime{static_cast<int>(date.year()),
                    static_cast<int>(static_cast<unsigned>(date.month())),
                    static_cast<int>(static_cast<unsigned>(date.day())),
                    static_cast<int>(inDay / 60),
                    static_cast<int>(inDay % 60),
                    0};
}

namespace {

double barMinutes(BarLength length) {
    switch (length.kind) {
        case PeriodKind::Minutes:
            // A minute length below 1 is taken as 1, keeping extrapolation steps away from zero.
            return std::max(1, length.minutes);
        case PeriodKind::Day:
            return 1440;
        case PeriodKind::Week:
            return 7 * 1440;
        case PeriodKind::Month:
            // A month is taken as 30 days; this length only matters beyond the first or last
            // stamp.
            return 30 * 1440;
    }
    return 1440;
}

}  // namespace

TimeAxis::TimeAxis(std::span<const DateTime> stamps, int firstRow, BarLength length)
    : m_firstRow(firstRow), m_barMinutes(barMinutes(length)) {
    m_minutes.reserve(stamps.size());
    for (const DateTime& stamp : stamps) m_minutes.push_back(minuteCount(stamp));
}

std::optional<double> TimeAxis::rowOf(const DateTime& time) const {
    if (m_minutes.empty()) return std::nullopt;
    const auto t = static_cast<double>(minuteCount(time));
    const auto first = static_cast<double>(m_minutes.front());
    const auto last = static_cast<double>(m_minutes.back());
    const double lastRow = m_firstRow + static_cast<double>(m_minutes.size() - 1);
    if (t <= first) return m_firstRow + (t - first) / m_barMinutes;
    if (t >= last) return lastRow + (t - last) / m_barMinutes;
    // The first stamp at or after the moment; the one before it is earlier.
    const auto after = std::lower_bound(m_minutes.begin(), m_minutes.end(), minuteCount(time));
    const auto index = after - m_minutes.begin();
    const auto later = static_cast<double>(*after);
    const auto earlier = static_cast<double>(*(after - 1));
    return m_firstRow + static_cast<double>(index - 1) + (t - earlier) / (later - earlier);
}

std::optional<DateTime> TimeAxis::timeAt(double row) const {
    if (m_minutes.empty() || !std::isfinite(row)) return std::nullopt;
    const double index = row - m_firstRow;
    const double lastIndex = static_cast<double>(m_minutes.size() - 1);
    double minutes = 0;
    if (index <= 0) {
        minutes = static_cast<double>(m_minutes.front()) + index * m_barMinutes;
    } else if (index >= lastIndex) {
        minutes = static_cast<double>(m_minutes.back()) + (index - lastIndex) * m_barMinutes;
    } else {
        // Strictly between the ends, below + 1 is at most the last index, so both neighbours
        // exist.
        const auto below = static_cast<std::size_t>(std::floor(index));
        const double earlier = static_cast<double>(m_minutes[below]);
        const double later = static_cast<double>(m_minutes[below + 1]);
        minutes = earlier + (index - static_cast<double>(below)) * (later - earlier);
    }
    // Far outside the calendar the services write, there is no moment.
    if (!(std::abs(minutes) < 4.0e9)) return std::nullopt;
    return minuteTime(static_cast<std::int64_t>(std::llround(minutes)));
}

std::optional<DateTime> TimeAxis::stampAt(int row) const {
    const long index = static_cast<long>(row) - m_firstRow;
    if (index < 0 || index >= static_cast<long>(m_minutes.size())) return std::nullopt;
    // Only whole rows that hold a stamp give a moment; unlike timeAt, nothing is extrapolated.
    return minuteTime(m_minutes[static_cast<std::size_t>(index)]);
}

}  // namespace zorvik
