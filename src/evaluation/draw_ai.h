#pragma once

#include "chart/chart_results.h"
#include "chart/surface.h"
#include "evaluation/evaluation_list.h"
#include "evaluation/row_order.h"
#include "market/current_security.h"

namespace zorvik {

/// Size of the evaluation window's drawing area PIC_AI, in twips.
inline constexpr double kEvaluationWidthTwips = 7335;
inline constexpr double kEvaluationHeightTwips = 7095;

/// Point size of every text of the evaluation picture (all bold).
inline constexpr double kEvaluationTextPoints = 10.5;

/// Draws the evaluation list in `order` onto `surface`, in twips from its
/// top-left corner, y downwards (no user scale is set): background 40,40,40;
/// the heading at (200, 50); line i at (150, 450 + 350 i) in its row colour;
/// the vote bar from y 3950 to 4300, red from x 50 to BullCount / 18 × 3600,
/// then green from there to 3600; the vote labels with their top at y 4350.
/// Returns the list with its votes and the text the caller puts on the clipboard.
EvaluationList DRAW_AI(Surface& surface, const EvaluationTable& table, const RowOrder& order,
                       const CurrentSecurity& security);

}  // namespace zorvik
