#pragma once

#include <string>
#include <vector>

#include "drawings/drawing.h"

namespace zorvik {

/// One tab-separated line per drawing: id, kind, family (adjusted or
/// minute), its points as "time price" joined by "; ", colour (#rrggbb),
/// width, "solid" or "dashed", "locked" or "unlocked", and a note's text
/// with tabs, line ends and backslashes written \t, \n and \\.
std::string drawingLines(const std::vector<Drawing>& drawings);

}  // namespace zorvik
