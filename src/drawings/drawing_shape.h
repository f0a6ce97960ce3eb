#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drawings/drawing.h"
#include "drawings/line_clip.h"
#include "drawings/plot_mapping.h"

namespace zorvik {

/// A text of a drawing: a Fibonacci level's ratio and price, a level's price
/// in the readout column, a note.
struct ShapeLabel {
    Point topLeft;  ///< panel twips
    std::string text;
    bool operator==(const ShapeLabel&) const = default;
};

/// The points of size (twips) a note is printed at.
inline constexpr double kNotePoints = 10;

/// A drawing as one panel shows it (panel twips, y upwards): its lines cut to
/// the plot area, its labels, the places of its points (handles; those off
/// the plot too) and, for a note, the box its text covers.
struct DrawingShape {
    std::vector<LinePiece> lines;
    std::vector<ShapeLabel> labels;
    std::vector<Point> handles;
    std::optional<PlotRect> textBox;
    bool operator==(const DrawingShape&) const = default;
};

/// The Fibonacci ratios, in the order their lines are drawn.
inline constexpr double kFibonacciRatios[] = {0, 0.236, 0.382, 0.5, 0.618, 1};

/// The retracement levels of a Fibonacci drawing as (ratio, price): ratio 0
/// at the second point's price, 1 at the first's, so each ratio is how much
/// of the swing from the first point to the second is given back.
std::vector<std::pair<double, double>> fibonacciLevels(const Drawing& drawing);

/// The shape of `drawing` on a panel mapped by `mapping`; an empty shape when
/// the panel cannot place its points or has no plot area.
DrawingShape drawingShape(const Drawing& drawing, const PlotMapping& mapping);

}  // namespace zorvik
