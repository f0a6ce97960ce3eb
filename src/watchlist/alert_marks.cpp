/*
 * Draws a filled square beside the name of each drawn row whose symbol the caller's predicate
 * flags. It places the squares with the same row geometry the panel's drawer uses.
 */
#include "watchlist/alert_marks.h"

namespace zorvik {

TwipsRect alertMark(int row) {
    // The band of the row's text, 150 twips square.
    const double top = kWatchlistRowPitch * row + kWatchlistFirstRowTop + 40;
    // Row 2: top = 350·2 + 400 + 40 = 1140, giving the square (2950, 1140) to (3100, 1290).
    return {{2950, top}, {3100, top + 150}};
}

void drawAlertMarks(Surface& surface, const WatchlistRows& drawn,
                    const std::function<bool(const std::string&)>& unseen) {
    if (!unseen) return;
    for (std::size_t row = 0; row < drawn.rows.size(); ++row) {
        if (!unseen(drawn.rows[row].symbol)) continue;
        const TwipsRect mark = alertMark(static_cast<int>(row));
        surface.rect(mark.topLeft, mark.bottomRight, kAlertMarkColor);
    }
}

}  // namespace zorvik
