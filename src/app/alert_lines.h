#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "drawings/alert_line_drawer.h"
#include "drawings/plot_mapping.h"

namespace zorvik {

/// A level dragged to a new price and let go.
struct MovedLevel {
    std::int64_t id = 0;
    double price = 0;
};

/// The price alerts of the security on screen on its price panels: where
/// each panel maps prices, the lines drawn over the drawers' picture, and
/// a line dragged to a new level (shown where the pointer is until it is
/// let go; the caller stores it, and the next levels set show the outcome).
class AlertLines {
public:
    /// The price alerts of the security on screen; a drag under way ends.
    void setLevels(std::vector<AlertLevel> levels);
    const std::vector<AlertLevel>& levels() const { return m_levels; }

    /// Panel `panel` was drawn as `mapping`, one device pixel being
    /// `pixelTwips` twips; nothing: it shows no prices.
    void setPanel(int panel, std::optional<PlotMapping> mapping, double pixelTwips);
    /// Draws the lines of panel `panel`, the dragged one at the pointer.
    void paint(int panel, Surface& surface) const;

    /// The price at height `y` of panel `panel`, rounded to the cent;
    /// nothing off a price panel's plot.
    std::optional<double> priceAt(int panel, double y) const;

    /// A left press at height `y`: true when it takes a line, whose drag starts.
    bool press(int panel, double y);
    /// The pointer moved: true when a dragged line follows it.
    bool move(int panel, double y);
    /// The button was let go: the level moved, when a line was dragged off its price.
    std::optional<MovedLevel> release();
    bool dragging() const { return m_drag.has_value(); }

private:
    struct Panel {
        PlotMapping mapping;
        double pixelTwips = 15;
    };
    struct Drag {
        int panel = 0;
        AlertLevel level;  ///< at the price the pointer gives now
        double from = 0;   ///< the price when the drag began
    };

    std::vector<AlertLevel> m_levels;
    std::array<std::optional<Panel>, 3> m_panels;
    std::optional<Drag> m_drag;
};

}  // namespace zorvik
