#pragma once

#include "chart/time_link.h"
#include "drawings/drawing.h"

namespace zorvik {

/// The family of the drawings a panel of `length` bars shows: minute bars
/// show the minute family, day, week and month bars the adjusted one.
inline DrawingFamily familyOf(BarLength length) {
    return length.kind == PeriodKind::Minutes ? DrawingFamily::Minute : DrawingFamily::Adjusted;
}

}  // namespace zorvik
