#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chart/bar_info.h"
#include "chart/chart_palette.h"
#include "chart/info_box_place.h"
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

/// Where the window's design places a panel's crosshair controls, in twips
/// from the panel's top-left corner (y downwards); they stay there until the
/// first mouse move or redraw.
namespace overlay_design {
inline constexpr double hairX = 4200;             ///< the vertical hair's x
inline constexpr double hairLength = 3000;        ///< the vertical hair runs from y = 0 down this far
inline constexpr double horizontalY = 1080;       ///< the hidden horizontal hair's y
inline constexpr double horizontalLength = 8640;  ///< and its length from x = 0
inline constexpr double boxLeft = 4200;
inline constexpr double boxTop = 600;
inline constexpr double boxWidth = 1335;
inline constexpr double boxHeight = 255;
}  // namespace overlay_design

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
    Rgb color = palette::white;
    HairSpace space = HairSpace::Panel;
    bool operator==(const HairLine&) const = default;
};

/// The crosshair's value box, in the panel's coordinate system (top edge at top).
struct ReadoutBox {
    bool visible = false;
    double left = overlay_design::boxLeft;
    double top = overlay_design::boxTop;
    double width = overlay_design::boxWidth;
    double height = overlay_design::boxHeight;
    Rgb background = palette::black;
    Rgb foreground = palette::white;
    std::string text;
    int decimals = 3;  ///< of the value in `text`
    bool operator==(const ReadoutBox&) const = default;
};

/// The box describing the bar under the vertical hair, in a top corner of the
/// panel's plot area; the panel measures its text to size, lay out and place
/// it (placeInfoBox).
struct InfoBox {
    bool visible = false;
    /// The bar described, which the box must not cover: its slot across,
    /// from its low to its high (from zero to its value in an indicator
    /// panel) up; the plot's whole height where its scale is not known.
    PlotRect bar;
    double plotWidth = 0;   ///< twips, of the draw the lines describe
    double plotHeight = 0;  ///< twips: the plot's top edge in panel coordinates
    std::vector<InfoLine> lines;
    bool operator==(const InfoBox&) const = default;
};

/// The overlay controls of one chart panel; never part of its picture. The
/// hairs start where the window's design places them and stay there, whatever
/// coordinates the drawers set, until the first mouse move places them in the
/// panel coordinate system.
struct PanelOverlay {
    HairLine vertical{true,
                      {overlay_design::hairX, 0},
                      {overlay_design::hairX, overlay_design::hairLength},
                      palette::white,
                      HairSpace::Design};
    HairLine horizontal{false,
                        {0, overlay_design::horizontalY},
                        {overlay_design::horizontalLength, overlay_design::horizontalY},
                        palette::white,
                        HairSpace::Design};
    ReadoutBox box;
    InfoBox info;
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
