#pragma once

#include <span>
#include <vector>

namespace zorvik {

/// The measured width of one line of an info box: a field's label and its
/// value, or a head line (the date), which has no label.
struct InfoLineWidth {
    double label = 0;
    double text = 0;
    bool head = false;
};

/// How the lines of an info box are arranged: in `columns` columns of
/// fields, the head lines on lines of their own above them or, with
/// `dateInGrid`, as the first cells of the first column.
struct InfoGrid {
    int columns = 1;
    bool dateInGrid = false;
};

/// An info box's lines laid out in one grid, in the units of the widths,
/// x from the left edge of the lines.
struct InfoGridLayout {
    double width = 0;   ///< of the widest line, or of the columns and the gaps between them
    int headRows = 0;   ///< head lines on lines of their own above the grid
    int rows = 0;       ///< lines of text, headRows included
    int perColumn = 0;  ///< cells down each column; they fill the first column, then the next
    std::vector<double> columnLeft;
    std::vector<double> columnWidth;  ///< a value stands right-aligned at its column's right edge
};

/// Lays `lines` out in `grid`. Each column is as wide as its widest label,
/// `gap` and its widest value (or its widest head cell), and `gap` stands
/// between two columns, so no value runs into the next column's label. One
/// column spans the whole width.
InfoGridLayout layoutInfoGrid(std::span<const InfoLineWidth> lines, InfoGrid grid, double gap);

}  // namespace zorvik
