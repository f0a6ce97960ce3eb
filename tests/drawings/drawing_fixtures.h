#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "drawings/drawing.h"
#include "drawings/plot_mapping.h"

namespace zorvik {

inline DateTime at(int year, int month, int day, int hour = 0, int minute = 0) {
    return DateTime{year, month, day, hour, minute, 0};
}

/// A panel of 1000 x 1000 twips whose bar step is 100 (row r's middle at
/// x = 100 r + 90) and whose scale runs from 10 at the bottom to 20 at the
/// top (price p at y = 100 (p - 10)), its rows stamped `stamps` from row 0.
inline PlotMapping fixturePanel(const std::vector<DateTime>& stamps, BarLength length = {}) {
    return PlotMapping{TimeAxis(stamps, 0, length), 100, {20.0, 10.0, 1000.0}, 1000};
}

/// Ten day bars stamped 2025-01-01 to 2025-01-10.
inline std::vector<DateTime> tenDays() {
    std::vector<DateTime> stamps;
    for (int day = 1; day <= 10; ++day) stamps.push_back(at(2025, 1, day));
    return stamps;
}

inline Drawing drawingOf(DrawingKind kind, std::vector<DrawingPoint> points, std::string text = {}) {
    Drawing drawing;
    drawing.symbol = "sh600000";
    drawing.kind = kind;
    drawing.points = std::move(points);
    drawing.text = std::move(text);
    return drawing;
}

inline void expectNear(Point actual, Point expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-6) << what;
}

}  // namespace zorvik
