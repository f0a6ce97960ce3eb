#pragma once

#include "chart/surface.h"

/// The program's colours, as red, green, blue: the chart panels' and those
/// the evaluation, the watchlist panel and the snapshot canvas share with them.
namespace zorvik::palette {

inline constexpr Rgb background{40, 40, 40};
inline constexpr Rgb foreground{176, 176, 176};  ///< labels, date ticks, indicator grid ticks
inline constexpr Rgb frame{128, 42, 42};         ///< frame, grid lines, price grid ticks
inline constexpr Rgb rising{255, 0, 0};  ///< rising candle, bar of a value >= 0, indicator bottom axis
inline constexpr Rgb falling{0, 255, 0};
inline constexpr Rgb ma60{0, 128, 192};
inline constexpr Rgb secondaryTrend{255, 0, 255};
inline constexpr Rgb mainTrend{255, 255, 0};  ///< also the run markers
inline constexpr Rgb periodLabel{255, 0, 0};
inline constexpr Rgb white{255, 255, 255};
inline constexpr Rgb black{0, 0, 0};  ///< the readout box as the window's design lays it out
inline constexpr Rgb hair{192, 192, 192};
inline constexpr Rgb readoutBackground{0, 0, 255};
/// The info box's fill: nearly black, so white, red and green values stand
/// out as on the candles; its frame and labels are in the hair's colour.
inline constexpr Rgb infoBackground{16, 16, 16};

/// Size of every text printed in a chart panel, in points.
inline constexpr double textPoints = 10;

}  // namespace zorvik::palette
