#pragma once

#include <optional>

#include "market/panel_settings.h"

namespace zorvik {

/// The height y (panel coordinates, twips) at which `value` stands on a panel
/// whose drawer left `scale`: (value - bottom) * plotHeight / (top - bottom),
/// so the keyboard's horizontal hair sits on a bar's value. Nothing when the
/// panel has no plot height or no range yet.
std::optional<double> valueHeight(const PanelScaleRow& scale, double value);

}  // namespace zorvik
