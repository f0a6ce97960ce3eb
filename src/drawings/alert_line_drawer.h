#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "chart/surface.h"
#include "drawings/plot_mapping.h"

namespace zorvik {

/// A price alert as a price panel shows it: its level and whether it is
/// armed (a fired alert waits to be re-armed and is drawn greyed).
struct AlertLevel {
    std::int64_t id = 0;
    double price = 0;
    bool armed = true;
    bool operator==(const AlertLevel&) const = default;
};

/// Colours of an armed and of a waiting alert's line and label.
inline constexpr Rgb kArmedAlertColor{255, 160, 0};
inline constexpr Rgb kWaitingAlertColor{150, 150, 150};

/// Draws each level inside the plot as a dashed horizontal line across it
/// and its price with two decimals at the left of the readout column, its
/// middle on the line, on a patch of the panel's background; on a surface set to the panel's coordinates
/// (after the drawer: twips, origin at the plot's lower-left corner, y upwards). A level above or below the
/// scale, or a scale without height, shows nothing.
void drawAlertLines(Surface& surface, std::span<const AlertLevel> levels, const PlotMapping& mapping);

/// The level whose line lies within `tolerance` twips of height `y` on the
/// plot (the nearest, when several do); nothing when none does.
std::optional<AlertLevel> alertLineAt(std::span<const AlertLevel> levels, const PlotMapping& mapping,
                                      double y, double tolerance);

}  // namespace zorvik
