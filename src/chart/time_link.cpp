#include "chart/time_link.h"

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace zorvik {

namespace {

constexpr long long secondsPerDay = 86400;

/// The span a bar covers: after `start`, up to and including `end`, in seconds.
struct Span {
    long long start = 0;
    long long end = 0;
};

long long periodLength(BarLength period) {
    switch (period.kind) {
        case PeriodKind::Minutes:
            return period.minutes * 60LL;
        case PeriodKind::Day:
            return secondsPerDay;
        case PeriodKind::Week:
            return 7 * secondsPerDay;
        case PeriodKind::Month:
            return 31 * secondsPerDay;
    }
    return 0;
}

/// The bar's end in seconds since 1970: its time for a minute bar, the last
/// second of its date for a date-stamped one. Nothing for no calendar date.
std::optional<long long> stampEnd(const std::optional<DateTime>& date, PeriodKind kind) {
    if (!date) return std::nullopt;
    using namespace std::chrono;
    const year_month_day ymd{year{date->year}, month{static_cast<unsigned>(date->month)},
                             day{static_cast<unsigned>(date->day)}};
    if (!ymd.ok()) return std::nullopt;
    const long long midnight = sys_days{ymd}.time_since_epoch().count() * secondsPerDay;
    if (kind != PeriodKind::Minutes) return midnight + secondsPerDay - 1;
    return midnight + date->hour * 3600LL + date->minute * 60LL + date->second;
}

// `dateAt(i)` gives the stamp of row i of a table or series, oldest first.
template <typename DateAt>
std::optional<Span> spanOf(const DateAt& dateAt, std::size_t row, PeriodKind kind) {
    const std::optional<long long> end = stampEnd(dateAt(row), kind);
    if (!end) return std::nullopt;
    if (row > 0) {
        if (std::optional<long long> previous = stampEnd(dateAt(row - 1), kind)) {
            return Span{*previous, *end};
        }
    }
    // No shown predecessor: the bar's own stamp, or its own date.
    return Span{kind == PeriodKind::Minutes ? *end - 1 : *end - secondsPerDay, *end};
}

template <typename SourceDate, typename TargetDate>
std::optional<int> linkedRowOf(const SourceDate& source, std::size_t sourceRows, BarLength sourcePeriod,
                               int row, const TargetDate& target, std::size_t targetRows,
                               BarLength targetPeriod) {
    if (row < 0 || static_cast<std::size_t>(row) >= sourceRows) return std::nullopt;
    const std::optional<Span> moment = spanOf(source, static_cast<std::size_t>(row), sourcePeriod.kind);
    if (!moment) return std::nullopt;
    const bool intoShorter = isShorter(targetPeriod, sourcePeriod);

    std::optional<int> found;
    for (std::size_t i = 0; i < targetRows; ++i) {
        const std::optional<Span> bar = spanOf(target, i, targetPeriod.kind);
        if (!bar) continue;
        if (intoShorter) {
            // Rows are oldest first: the last one ending inside wins.
            if (moment->start < bar->end && bar->end <= moment->end) found = static_cast<int>(i);
        } else if (bar->start < moment->end && moment->end <= bar->end) {
            return static_cast<int>(i);
        }
    }
    return found;
}

auto tableDates(const TrendTable& table) {
    return [&table](std::size_t i) { return table.rows[i].date; };
}

auto seriesDates(std::span<const DateTime> dates) {
    return [dates](std::size_t i) { return std::optional<DateTime>(dates[i]); };
}

}  // namespace

bool isShorter(BarLength a, BarLength b) {
    return periodLength(a) < periodLength(b);
}

std::optional<int> linkedRow(const TrendTable& source, BarLength sourcePeriod, int row,
                             const TrendTable& target, BarLength targetPeriod) {
    return linkedRowOf(tableDates(source), source.rows.size(), sourcePeriod, row, tableDates(target),
                       target.rows.size(), targetPeriod);
}

std::optional<int> linkedSeriesRow(std::span<const DateTime> source, BarLength sourcePeriod, int row,
                                   std::span<const DateTime> target, BarLength targetPeriod) {
    if (row < 0 || static_cast<std::size_t>(row) >= source.size()) return std::nullopt;
    const std::optional<Span> moment =
        spanOf(seriesDates(source), static_cast<std::size_t>(row), sourcePeriod.kind);
    if (!moment) return std::nullopt;
    // A series' stamps rise strictly, and so do their ends: the rule of
    // linkedRowOf found by binary search, a few stamps read instead of all.
    // A stamp without a calendar date counts as older than every moment.
    const auto endsBy = [&](std::size_t i, long long second) {
        const std::optional<long long> end = stampEnd(target[i], targetPeriod.kind);
        return !end || *end <= second;
    };
    // The first row ending after `second`.
    // (By hand: clang's ranges do not take libstdc++ 12's iota_view.)
    const auto firstPast = [&](long long second) {
        std::size_t low = 0;
        std::size_t high = target.size();
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (endsBy(middle, second)) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return low;
    };
    if (isShorter(targetPeriod, sourcePeriod)) {
        // The last row ending inside the moment.
        const std::size_t past = firstPast(moment->end);
        if (past == 0 || endsBy(past - 1, moment->start)) return std::nullopt;
        return static_cast<int>(past - 1);
    }
    // The first row ending at or after the moment's end, when it began before it.
    const std::size_t covering = firstPast(moment->end - 1);
    if (covering == target.size()) return std::nullopt;
    const std::optional<Span> bar = spanOf(seriesDates(target), covering, targetPeriod.kind);
    if (!bar || !(bar->start < moment->end)) return std::nullopt;
    return static_cast<int>(covering);
}

std::optional<int> rowStamped(const TrendTable& table, const DateTime& date) {
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        if (table.rows[i].date == date) return static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace zorvik
