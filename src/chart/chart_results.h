#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "chart/surface.h"
#include "market/date_time.h"
#include "market/panel_settings.h"

namespace zorvik {

/// Trend result of one price panel: values unrounded, directions -1/0/+1.
struct PanelTrendRow {
    std::optional<double> mainTrend;
    std::optional<double> mainDirection;
    std::optional<double> secondaryTrend;
    std::optional<double> secondaryDirection;
    std::optional<double> ma60;
    std::optional<double> ma60Direction;
    std::optional<std::string> periodLabel;
    bool operator==(const PanelTrendRow&) const = default;
};
using PanelTrend = std::array<PanelTrendRow, 3>;

/// Rows 3p..3p+2 describe price panel p; row 9 is the current price "现价".
struct EvaluationRow {
    std::optional<double> value;
    std::optional<double> direction;
    std::optional<std::string> label;
    bool operator==(const EvaluationRow&) const = default;
};
using EvaluationTable = std::array<EvaluationRow, 10>;

/// The coordinate system a hair's points are given in.
enum class HairSpace {
    /// Twips from the panel's top-left corner, y downwards, where the window's
    /// design places the hairs; a hair so placed stays put whatever user
    /// coordinates a drawer sets.
    Design,
    /// The panel's current user coordinates, those mouse moves arrive in: after
    /// a draw, the panel coordinate system (origin at the plot area's lower-left
    /// corner, y upwards, twips).
    Panel,
};

/// A crosshair hair from `from` to `to`, in the coordinate system `space`.
struct HairLine {
    bool visible = false;
    Point from;
    Point to;
    Rgb color{255, 255, 255};
    HairSpace space = HairSpace::Panel;
    bool operator==(const HairLine&) const = default;
};

/// The crosshair's value box, in the panel's coordinate system (top edge at top).
struct ReadoutBox {
    bool visible = false;
    double left = 4200;
    double top = 600;
    double width = 1335;
    double height = 255;
    Rgb background{0, 0, 0};
    Rgb foreground{255, 255, 255};
    std::string text;
    bool operator==(const ReadoutBox&) const = default;
};

/// The overlay controls of one chart panel; never part of its picture. The
/// hairs start where the window's design places them and stay there, whatever
/// coordinates the drawers set, until the first mouse move places them in the
/// panel coordinate system.
struct PanelOverlay {
    HairLine vertical{true, {4200, 0}, {4200, 3000}, {255, 255, 255}, HairSpace::Design};
    HairLine horizontal{false, {0, 1080}, {8640, 1080}, {255, 255, 255}, HairSpace::Design};
    ReadoutBox box;
    bool operator==(const PanelOverlay&) const = default;
};

/// What the drawers found, as the views store it for the crosshair and the
/// evaluation. panelTrend and evaluation exist only once a GPSJ has created them.
struct ChartResults {
    PanelScale scale{};
    std::optional<PanelTrend> panelTrend;
    std::optional<EvaluationTable> evaluation;
    std::array<PanelOverlay, 3> overlays{};
    bool operator==(const ChartResults&) const = default;
};

/// The system's short date format (no time of day), supplied by the host.
using DateFormatter = std::function<std::string(const DateTime&)>;

}  // namespace zorvik
