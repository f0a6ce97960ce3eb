#pragma once

#include <optional>

namespace zorvik {

/// Twips between neighbouring candle bodies: a body is BarStep - candleBodyGap wide.
inline constexpr double candleBodyGap = 20;

/// The row of the bar whose slot contains x (panel coordinates, twips). Row i's
/// slot is [(i + 1/2) * barStep, (i + 3/2) * barStep): it starts at the left edge
/// of the row's body and runs to the next body. Nothing left of the first slot,
/// right of the last, for a panel without rows or without a positive step.
std::optional<int> barUnderX(double x, double barStep, int rowCount);

/// The x where row's wick stands (panel coordinates, twips):
/// (row + 1) * barStep - candleBodyGap / 2, the middle of the row's body.
double slotCentre(int row, double barStep);

/// The rows of a panel's trend table that hold a bar, first..last inclusive
/// (row 0 oldest). A series shorter than the panel leaves the leading rows
/// without a bar.
struct BarRows {
    int first = 0;
    int last = 0;
    bool contains(int row) const { return row >= first && row <= last; }
    bool operator==(const BarRows&) const = default;
};

/// A key that moves the vertical hair from bar to bar.
enum class BarKey { Left, Right, Home, End };

/// The row the hair stands at after `key`, from `row`, in a panel whose rows
/// `rows` hold its bars. Left and Right move one bar and stop at the oldest
/// and newest bar; Home and End jump to them. Without a chosen row, Left and
/// Right start from the newest bar, where the reader's eye is. Nothing for a
/// panel without bars.
std::optional<int> stepped(std::optional<int> row, BarKey key, std::optional<BarRows> rows);

}  // namespace zorvik
