#pragma once

#include <array>
#include <optional>
#include <string>

#include "chart/chart_results.h"
#include "chart/surface.h"
#include "evaluation/row_order.h"
#include "market/current_security.h"

namespace zorvik {

/// One line of the evaluation list, in display order.
struct EvaluationLine {
    int row = 0;        ///< the EvaluationTable row shown on this line
    Rgb color;          ///< text colour of the row's series
    std::string arrow;  ///< "↑" (direction +1), "↓" (−1) or empty
    /// Distance of the row's value from the current price in percent,
    /// (value / price − 1) × 100; nothing when the price is 0 or empty.
    std::optional<double> distancePercent;
    /// What the window prints: "10.520↑ 30分钟 主趋势 -1.23%"; without the
    /// distance (" -1.23%") when there is none.
    std::string text;
    /// The line as the clipboard carries it: the printed line without the
    /// distance, with no line end.
    std::string clipboardLine;
};

/// The whole evaluation as data: lines, votes and clipboard text.
struct EvaluationList {
    std::array<EvaluationLine, 10> lines;
    int bullCount = 0;  ///< "多方": rising arrows and trends below the price
    int bearCount = 0;  ///< "空方": falling arrows and trends above the price
    /// Heading, LF, CR, then every clipboardLine followed by CR.
    std::string clipboardText;
};

/// Text colour of an EvaluationTable row: main trends (0, 3, 6) yellow,
/// secondary trends (1, 4, 7) magenta, MA60 rows (2, 5, 8) blue, the
/// current price (9) white.
Rgb evaluationRowColor(int row);

/// Window caption and clipboard heading: Name, Code and
/// " 多周期 多维度\u3000趋势测评" run together.
std::string evaluationCaption(const CurrentSecurity& security);

/// Builds the lines in `order` and counts the votes. Every line casts its
/// arrow's vote; a distance above 0 adds a bear vote and below 0 a bull vote.
/// When row 9 (the current price) is 0 or empty no distance is computed and
/// no distance votes are cast. Empty values count as 0, empty labels as "".
EvaluationList evaluationList(const EvaluationTable& table, const RowOrder& order,
                              const CurrentSecurity& security);

}  // namespace zorvik
