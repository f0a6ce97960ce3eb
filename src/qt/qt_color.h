#pragma once

#include <QColor>

#include "chart/surface.h"

namespace zorvik {

/// The Qt colour of an Rgb of the core's palette.
inline QColor toQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

}  // namespace zorvik
