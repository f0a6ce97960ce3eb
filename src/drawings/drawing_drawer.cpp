/*
 * Paints drawings on a panel surface. Each drawing's geometry comes from drawingShape; its lines
 * and labels are drawn in the drawing's colour, and the selected drawing also gets square handles.
 */
#include "drawings/drawing_drawer.h"

#include "drawings/drawing_shape.h"

namespace zorvik {
namespace {

// Half the side of a handle's square, twips (about 3 pixels).
constexpr double kHandleHalf = 45;
// Size of level and Fibonacci labels; notes use kNotePoints instead.
constexpr double kLabelPoints = 9;

}  // namespace

void drawDrawings(Surface& surface, const std::vector<Drawing>& drawings, const PlotMapping& mapping,
                  std::optional<std::int64_t> selected, bool verticalsOnly) {
    for (const Drawing& drawing : drawings) {
        // On an indicator panel every kind but Vertical is skipped.
        if (verticalsOnly && drawing.kind != DrawingKind::Vertical) continue;
        const DrawingShape shape = drawingShape(drawing, mapping);
        const Rgb color = drawing.style.color;
        // A dashed drawing is drawn with the Dotted line style.
        const LineStyle style = drawing.style.dashed ? LineStyle::Dotted : LineStyle::Solid;
        for (const LinePiece& line : shape.lines)
            surface.line(line.from, line.to, color, drawing.style.width, style);
        const double points = drawing.kind == DrawingKind::Text ? kNotePoints : kLabelPoints;
        for (const ShapeLabel& label : shape.labels)
            surface.text(label.topLeft, label.text, color, points, false);
        // An empty selected never equals an id, so then no drawing gets handles.
        if (selected != drawing.id) continue;
        for (const Point& handle : shape.handles) {
            // drawingShape keeps handles that lie off the plot, so they are filtered here. Each
            // drawn handle is a 90-twip square (kHandleHalf 45 each way).
            const bool inside = handle.x >= 0 && handle.x <= mapping.plotWidth && handle.y >= 0 &&
                                handle.y <= mapping.plotHeight();
            if (inside)
                surface.rect({handle.x - kHandleHalf, handle.y - kHandleHalf},
                             {handle.x + kHandleHalf, handle.y + kHandleHalf}, color);
        }
    }
}

}  // namespace zorvik
