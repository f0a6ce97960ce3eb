/*
 * Keeps the alert levels, the price mapping of each of three panels and a drag under way; a drag
 * needs press, move, release in that order, and the dragged copy of a level is drawn in place of
 * the stored one until release writes its price into m_levels. Panel indices must be 0..2, the
 * slots of m_panels.
 */
#include "app/alert_lines.h"

#include <algorithm>
#include <cmath>

#include "format/number_text.h"

namespace zorvik {
namespace {

// How near a line the pointer must be to take it, in device pixels.
constexpr double kHitPixels = 4;

}  // namespace

void AlertLines::setLevels(std::vector<AlertLevel> levels) {
    m_levels = std::move(levels);
    // The new levels may lack the dragged id, so any drag is dropped.
    m_drag.reset();
}

void AlertLines::setPanel(int panel, std::optional<PlotMapping> mapping, double pixelTwips) {
    auto& slot = m_panels[static_cast<std::size_t>(panel)];
    slot.reset();
    // Without a mapping the slot stays empty, and paint, priceAt and press do nothing for that
    // panel.
    if (mapping) slot = Panel{std::move(*mapping), pixelTwips};
}

void AlertLines::paint(int panel, Surface& surface) const {
    const auto& slot = m_panels[static_cast<std::size_t>(panel)];
    if (!slot) return;
    // A copy, so the stored level keeps its old price while the drag shows the new one.
    std::vector<AlertLevel> shown = m_levels;
    if (m_drag)
        for (AlertLevel& level : shown)
            if (level.id == m_drag->level.id) level = m_drag->level;
    drawAlertLines(surface, shown, slot->mapping);
}

std::optional<double> AlertLines::priceAt(int panel, double y) const {
    const auto& slot = m_panels[static_cast<std::size_t>(panel)];
    // !(y >= 0) also turns away NaN.
    if (!slot || !(y >= 0) || y > slot->mapping.plotHeight()) return std::nullopt;
    const std::optional<double> price = slot->mapping.priceAtY(y);
    // Zero, negative and NaN prices give nothing.
    if (!price || !(*price > 0)) return std::nullopt;
    return roundHalfEven(*price, 2);
}

bool AlertLines::press(int panel, double y) {
    // Any earlier drag ends, even when this press takes no line.
    m_drag.reset();
    const auto& slot = m_panels[static_cast<std::size_t>(panel)];
    if (!slot) return false;
    const std::optional<AlertLevel> hit =
        alertLineAt(m_levels, slot->mapping, y, kHitPixels * slot->pixelTwips);
    if (!hit) return false;
    m_drag = Drag{panel, *hit, hit->price};
    return true;
}

bool AlertLines::move(int panel, double y) {
    if (!m_drag || m_drag->panel != panel) return false;
    // Clamped to the plot: a line dragged past the edge stays at it.
    const double plotHeight = m_panels[static_cast<std::size_t>(panel)]->mapping.plotHeight();
    const std::optional<double> price = priceAt(panel, std::clamp(y, 0.0, plotHeight));
    // False when the rounded price is unchanged, as when the pointer stays within one cent.
    if (!price || *price == m_drag->level.price) return false;
    m_drag->level.price = *price;
    return true;
}

std::optional<MovedLevel> AlertLines::release() {
    if (!m_drag) return std::nullopt;
    const Drag drag = *m_drag;
    m_drag.reset();
    // A line let go at its starting price gives no move.
    if (drag.level.price == drag.from) return std::nullopt;
    // Shown at its new level until the store's answer comes.
    for (AlertLevel& level : m_levels)
        if (level.id == drag.level.id) level.price = drag.level.price;
    return MovedLevel{drag.level.id, drag.level.price};
}

}  // namespace zorvik
