#pragma once

#include <functional>
#include <string>

#include "chart/surface.h"
#include "watchlist/watchlist_panel.h"

namespace zorvik {

/// The colour of the mark of a row whose security has an alert fired and not yet seen.
inline constexpr Rgb kAlertMarkColor{255, 160, 0};

/// Where the mark of screen row r stands: a square right of the name,
/// clear of the quote columns, in twips from the panel's top-left corner.
TwipsRect alertMark(int row);

/// Marks each row of `drawn` whose symbol `unseen` names, over what the
/// panel's drawer left (no clear).
void drawAlertMarks(Surface& surface, const WatchlistRows& drawn,
                    const std::function<bool(const std::string&)>& unseen);

}  // namespace zorvik
