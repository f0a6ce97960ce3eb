#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawings/drawing.h"

namespace zorvik {

/// The drawings of one security as the exchange format holds them.
struct DrawingsFile {
    std::string symbol;
    std::vector<Drawing> drawings;  ///< ids 0, bases empty, in the file's order
};

/// What reading an exchange file gave: its drawings, or why it is refused.
struct DrawingsReading {
    std::optional<DrawingsFile> file;
    /// Empty when read; else one line naming the drawing at fault
    /// ("drawing 2: unknown kind \"arc\"") or what is wrong with the file.
    std::string error;
};

/// Reads the exchange format: {"symbol": "sh600000", "drawings": [{"kind":
/// ..., "points": [{"time": "YYYY-MM-DD[ hh:mm]", "price": n}, ...],
/// "color": "#rrggbb", "width": 1|2, "dashed": b, "locked": b, "text": s,
/// "family": "adjusted"|"minute"}]}; every member of a drawing but kind and
/// points may be left out. A file with any fault is refused as a whole.
DrawingsReading readDrawingsJson(std::string_view text);

/// `drawings` of `symbol` in the exchange format, one drawing a line; what
/// readDrawingsJson reads back as the same drawings (bases and ids left out).
std::string drawingsJson(const std::string& symbol, const std::vector<Drawing>& drawings);

/// A colour as the exchange format and the listing write it: "#rrggbb".
std::string drawingColorText(Rgb color);

/// A point's time as the exchange format and the listing write it:
/// "YYYY-MM-DD" at midnight, else "YYYY-MM-DD hh:mm".
std::string drawingTimeText(const DateTime& time);

}  // namespace zorvik
