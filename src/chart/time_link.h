#pragma once

#include <optional>
#include <span>

#include "analysis/trend_table.h"
#include "market/date_time.h"

namespace zorvik {

/// What a panel's bars are: minute bars of `minutes` minutes each, or bars
/// stamped with a date (day, week, month).
enum class PeriodKind { Minutes, Day, Week, Month };

/// The period of a panel's bars; `minutes` counts only for PeriodKind::Minutes.
struct BarLength {
    PeriodKind kind = PeriodKind::Day;
    int minutes = 0;
    bool operator==(const BarLength&) const = default;
};

/// True when bars of period a are shorter than bars of period b.
bool isShorter(BarLength a, BarLength b);

/// The row of `target` at which the hair stands while it stands at `row` of
/// `source`. A bar's stamp is its end: it covers the time after the previous
/// row's stamp up to and including its own, a date-stamped bar up to the end
/// of its date; the oldest row, whose predecessor is not shown, covers only its
/// own stamp (a date-stamped one, its own date). From a source period not
/// longer than the target's, the target row covering the source bar's end;
/// from a longer one, the last target row that ends inside the source bar.
/// Nothing when the target's rows do not cover that moment, or when either
/// bar has no date.
std::optional<int> linkedRow(const TrendTable& source, BarLength sourcePeriod, int row,
                             const TrendTable& target, BarLength targetPeriod);

/// linkedRow over two whole series given by their stamps, oldest first
/// (row 0 the oldest stored bar): the row of `target` whose bar covers the
/// moment of row `row` of `source`, so that a panel scrolled to `row` takes
/// the others along. Nothing where the target holds no bar for that moment.
/// The stamps of each series rise strictly, so the target row is found by
/// binary search.
std::optional<int> linkedSeriesRow(std::span<const DateTime> source, BarLength sourcePeriod, int row,
                                   std::span<const DateTime> target, BarLength targetPeriod);

/// The row of `table` stamped `date`, so that a chosen bar stays chosen when a
/// refresh adds rows before or after it. Nothing once it is no longer shown.
std::optional<int> rowStamped(const TrendTable& table, const DateTime& date);

}  // namespace zorvik
