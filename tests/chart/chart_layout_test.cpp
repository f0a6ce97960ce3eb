#include "chart/chart_layout.h"

#include <gtest/gtest.h>

#include "chart/recording_surface.h"

namespace zorvik {
namespace {

// The recording surface measures 100 twips a character at 10 points: the
// widest label " 99999.99 " is 1000 twips, and the tick takes 50 more.
TEST(FitLabelMargin, WidensTheLeftMarginToTheWidestLabel) {
    const RecordingSurface measure(10000, 3000);
    const struct {
        std::int16_t given;
        std::int16_t fitted;
    } cases[] = {{800, 1050}, {1049, 1050}, {1050, 1050}, {1200, 1200}};
    for (const auto& c : cases) {
        ChartLayout layout;
        layout.leftMargin = c.given;
        const ChartLayout fitted = fitLabelMargin(layout, measure);
        EXPECT_EQ(fitted.leftMargin, c.fitted) << c.given;
        // The other margins stay.
        EXPECT_EQ(fitted.rightMargin, layout.rightMargin);
        EXPECT_EQ(fitted.topMargin, layout.topMargin);
        EXPECT_EQ(fitted.bottomMargin, layout.bottomMargin);
    }
}

}  // namespace
}  // namespace zorvik
