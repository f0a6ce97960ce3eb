/*
 * Measures an info box's grid. Head lines either take rows of their own above the grid or join the
 * cells. Cells fill the columns top to bottom in equal counts, each column sized by its widest
 * label, the gap and its widest value. The columns then stand side by side with a gap between each
 * two.
 */
#include "chart/info_grid.h"

#include <algorithm>

namespace zorvik {

InfoGridLayout layoutInfoGrid(std::span<const InfoLineWidth> lines, InfoGrid grid, double gap) {
    // A zero or negative column count is treated as one.
    const int columns = std::max(1, grid.columns);
    std::vector<const InfoLineWidth*> cells;
    double headWidth = 0;
    InfoGridLayout layout;
    for (const InfoLineWidth& line : lines) {
        if (line.head && !grid.dateInGrid) {
            headWidth = std::max(headWidth, line.text);
            ++layout.headRows;
        } else {
            cells.push_back(&line);
        }
    }
    const int cellCount = static_cast<int>(cells.size());
    // Ceiling division: 7 cells in 3 columns give 3 per column, so the columns hold 3, 3 and 1.
    layout.perColumn = (cellCount + columns - 1) / columns;
    layout.rows = layout.headRows + layout.perColumn;
    double left = 0;
    for (int c = 0; c < columns; ++c) {
        double label = 0;
        double text = 0;
        double head = 0;
        const int begin = c * layout.perColumn;
        const int end = std::min(cellCount, begin + layout.perColumn);
        layout.columnLeft.push_back(left);
        // A column left without cells (too few fields to fill them all) takes no room.
        if (begin >= end) {
            layout.columnWidth.push_back(0);
            continue;
        }
        for (int i = begin; i < end; ++i) {
            const InfoLineWidth& cell = *cells[static_cast<std::size_t>(i)];
            if (cell.head) {
                head = std::max(head, cell.text);
            } else {
                label = std::max(label, cell.label);
                text = std::max(text, cell.text);
            }
        }
        // A head cell in the grid has no label, so the column only has to hold its text.
        const double width = std::max(label + gap + text, head);
        layout.columnWidth.push_back(width);
        left += width + gap;
    }
    // The last column's trailing gap is taken off, and head lines on rows of their own may be
    // wider than all columns.
    layout.width = std::max(headWidth, std::max(left - gap, 0.0));
    // A single column is widened to the whole box, so its values end at the box's right edge even
    // under a wider head line.
    if (columns == 1) layout.columnWidth.front() = layout.width;
    return layout;
}

}  // namespace zorvik
