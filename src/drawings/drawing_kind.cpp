/*
 * One table maps every DrawingKind to its exchange name, its tool-bar label and its point count,
 * and every lookup reads that table.
 */
#include "drawings/drawing_kind.h"

#include <array>

namespace zorvik {
namespace {

struct KindNames {
    DrawingKind kind;
    std::string_view name;
    std::string_view label;
    int points;
};

// Rows must stay in the enum's declared order, because namesOf indexes the table by the enum's
// integer value.
constexpr std::array<KindNames, 9> kKinds{{
    {DrawingKind::Segment, "segment", "线段", 2},
    {DrawingKind::Ray, "ray", "射线", 2},
    {DrawingKind::Line, "line", "直线", 2},
    {DrawingKind::Level, "level", "水平线", 1},
    {DrawingKind::Vertical, "vertical", "垂直线", 1},
    {DrawingKind::Channel, "channel", "平行通道", 3},
    {DrawingKind::Fibonacci, "fibonacci", "黄金分割", 2},
    {DrawingKind::Rectangle, "rectangle", "矩形", 2},
    {DrawingKind::Text, "text", "文字", 1},
}};

const KindNames& namesOf(DrawingKind kind) {
    return kKinds[static_cast<std::size_t>(kind)];
}

}  // namespace

std::string_view kindName(DrawingKind kind) {
    return namesOf(kind).name;
}

std::optional<DrawingKind> kindNamed(std::string_view name) {
    // A linear scan with an exact, case-sensitive match against the exchange names.
    for (const KindNames& names : kKinds)
        if (names.name == name) return names.kind;
    return std::nullopt;
}

int pointCount(DrawingKind kind) {
    return namesOf(kind).points;
}

std::string_view toolLabel(DrawingKind kind) {
    return namesOf(kind).label;
}

}  // namespace zorvik
