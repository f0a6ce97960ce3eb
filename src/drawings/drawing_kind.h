#pragma once

#include <optional>
#include <string_view>

#include "drawings/drawing.h"

namespace zorvik {

/// The kind's name in the exchange format and the store: "segment", "ray",
/// "line", "level", "vertical", "channel", "fibonacci", "rectangle", "text".
std::string_view kindName(DrawingKind kind);

/// The kind named `name` (as kindName writes it); nothing for another name.
std::optional<DrawingKind> kindNamed(std::string_view name);

/// How many points a drawing of `kind` has: one for a level, a vertical and
/// a text; three for a channel (the third gives the parallel line); two for
/// the others.
int pointCount(DrawingKind kind);

/// The tool's name on the tool bar: 线段, 射线, 直线, 水平线, 垂直线, 平行通道,
/// 黄金分割, 矩形, 文字.
std::string_view toolLabel(DrawingKind kind);

/// Every kind, in the tool bar's order.
inline constexpr DrawingKind kAllDrawingKinds[] = {
    DrawingKind::Segment,   DrawingKind::Ray,       DrawingKind::Line,
    DrawingKind::Level,     DrawingKind::Vertical,  DrawingKind::Channel,
    DrawingKind::Fibonacci, DrawingKind::Rectangle, DrawingKind::Text};

}  // namespace zorvik
