/*
 * Turns a Drawing into what one panel shows, in panel twips. Each point is mapped through
 * PlotMapping. Then lines specific to the kind are built and cut to the plot by clipLine, with
 * labels, handles and, for a note, its text box. fibonacciLevels supplies the retracement prices
 * for Fibonacci lines. Any point the mapping cannot place yields an empty shape.
 */
#include "drawings/drawing_shape.h"

#include <algorithm>

#include "drawings/drawing_kind.h"
#include "format/number_text.h"

namespace zorvik {
namespace {

// Labels of the readout column start this far right of the plot.
constexpr double kColumnLabelGap = 60;
// A label's top stands this far above the line it names, so the text straddles it.
constexpr double kLabelRise = 100;
// A note's box: twips per point of size across a character, and its height.
constexpr double kNoteCharWidth = 20;
// At kNotePoints 10, a note is 240 twips high and each character is 200 twips wide.
constexpr double kNoteLineHeight = 24;

std::string priceText(double price) {
    return fixedText(price, 2);
}

// How many characters a UTF-8 text shows (continuation bytes not counted).
int characterCount(const std::string& text) {
    // Bytes whose top two bits are 10 are UTF-8 continuation bytes, so a two-byte character counts
    // once.
    return static_cast<int>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void addLine(DrawingShape& shape, Point from, Point to, LineReach reach, const PlotRect& plot) {
    // clipLine gives nothing for a line that misses the plot, and then nothing is added.
    if (const auto piece = clipLine(from, to, reach, plot)) shape.lines.push_back(*piece);
}

}  // namespace

std::vector<std::pair<double, double>> fibonacciLevels(const Drawing& drawing) {
    std::vector<std::pair<double, double>> levels;
    if (drawing.points.size() < 2) return levels;
    const double start = drawing.points[0].price;
    const double end = drawing.points[1].price;
    // For start 10 and end 20: ratio 0 gives 20, 0.5 gives 15, and 1 gives 10.
    for (double ratio : kFibonacciRatios) levels.emplace_back(ratio, end + (start - end) * ratio);
    return levels;
}

DrawingShape drawingShape(const Drawing& drawing, const PlotMapping& mapping) {
    DrawingShape shape;
    const PlotRect plot{0, 0, mapping.plotWidth, mapping.plotHeight()};
    // Written as !(x > 0) so that NaN sizes also give an empty shape.
    if (!(plot.right > 0) || !(plot.top > 0)) return shape;
    std::vector<Point> at;
    for (const DrawingPoint& point : drawing.points) {
        const auto x = mapping.x(point.time);
        // A vertical needs no height: an indicator panel has no prices.
        const auto y = drawing.kind == DrawingKind::Vertical ? mapping.y(point.price).value_or(0)
                                                             : mapping.y(point.price);
        // One unplaceable point empties the whole shape, handles included.
        if (!x || !y) return {};
        at.push_back({*x, *y});
    }
    // A wrong number of points gives an empty shape, which also keeps the at[] indexing below in
    // range.
    if (at.size() != static_cast<std::size_t>(pointCount(drawing.kind))) return {};
    shape.handles = at;
    switch (drawing.kind) {
        case DrawingKind::Segment:
            addLine(shape, at[0], at[1], LineReach::Segment, plot);
            break;
        case DrawingKind::Ray:
            addLine(shape, at[0], at[1], LineReach::Ray, plot);
            break;
        case DrawingKind::Line:
            addLine(shape, at[0], at[1], LineReach::Line, plot);
            break;
        case DrawingKind::Level:
            // Spans the plot's full width at the point's height; the price label is added only
            // when that height lies within the plot.
            addLine(shape, {plot.left, at[0].y}, {plot.right, at[0].y}, LineReach::Segment, plot);
            if (at[0].y >= plot.bottom && at[0].y <= plot.top)
                shape.labels.push_back({{plot.right + kColumnLabelGap, at[0].y + kLabelRise},
                                        priceText(drawing.points[0].price)});
            break;
        case DrawingKind::Vertical:
            // Runs from the plot's bottom to its top, so the point's price has no effect.
            addLine(shape, {at[0].x, plot.bottom}, {at[0].x, plot.top}, LineReach::Segment, plot);
            break;
        case DrawingKind::Channel: {
            addLine(shape, at[0], at[1], LineReach::Segment, plot);
            // The parallel passes through the third point.
            const double dx = at[1].x - at[0].x;
            // Take at0 (0,0), at1 (100,50) and at2 (50,100). Then onLine = 25 and offset = 75, so
            // the parallel runs from (0,75) to (100,125). When dx is 0, the offset is measured
            // from at0.y.
            const double onLine =
                dx == 0 ? at[0].y : at[0].y + (at[1].y - at[0].y) * (at[2].x - at[0].x) / dx;
            const double offset = at[2].y - onLine;
            addLine(shape, {at[0].x, at[0].y + offset}, {at[1].x, at[1].y + offset}, LineReach::Segment,
                    plot);
            break;
        }
        case DrawingKind::Fibonacci: {
            // The lines span between the two points' x values, whichever point is on the left.
            const double left = std::min(at[0].x, at[1].x);
            const double right = std::max(at[0].x, at[1].x);
            for (const auto& [ratio, price] : fibonacciLevels(drawing)) {
                // Prices the mapping cannot place are skipped, not emptied.
                const auto y = mapping.y(price);
                if (!y) continue;
                addLine(shape, {left, *y}, {right, *y}, LineReach::Segment, plot);
                // A label is added only when the line's left end and height lie inside the plot;
                // it shows the ratio with three decimals and the price with two.
                if (*y >= plot.bottom && *y <= plot.top && left >= plot.left && left <= plot.right)
                    shape.labels.push_back(
                        {{left, *y + kLabelRise}, fixedText(ratio, 3) + " " + priceText(price)});
            }
            break;
        }
        case DrawingKind::Rectangle: {
            // Corners in order around the rectangle, built from the two opposite corners the
            // points give.
            const Point corners[4] = {at[0], {at[1].x, at[0].y}, at[1], {at[0].x, at[1].y}};
            for (int i = 0; i < 4; ++i)
                addLine(shape, corners[i], corners[(i + 1) % 4], LineReach::Segment, plot);
            break;
        }
        case DrawingKind::Text: {
            // "abc" gives 3 × 10 × 20 = 600 twips wide; the box hangs below the point, which is
            // its top-left.
            const double width = characterCount(drawing.text) * kNotePoints * kNoteCharWidth;
            const double height = kNotePoints * kNoteLineHeight;
            shape.textBox = PlotRect{at[0].x, at[0].y - height, at[0].x + width, at[0].y};
            // The text box is set even when the point is off the plot; only the label needs the
            // point inside.
            if (at[0].x >= plot.left && at[0].x <= plot.right && at[0].y >= plot.bottom &&
                at[0].y <= plot.top)
                shape.labels.push_back({at[0], drawing.text});
            break;
        }
    }
    return shape;
}

}  // namespace zorvik
