#include "chart/readout_box_span.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace zorvik {
namespace {

// The reset box of a panel with a 14600-twip plot: it starts at the readout
// column, 800 wide, and the panel's right edge lies at 15700.
constexpr double plotWidth = 14600;
constexpr double panelRight = 15700;

struct SpanCase {
    const char* name;
    double textWidth;
    ReadoutBoxSpan span;
};

void PrintTo(const SpanCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadoutBoxWidth : public testing::TestWithParam<SpanCase> {};

TEST_P(ReadoutBoxWidth, HoldsTheWholeTextInsideThePanel) {
    ReadoutBox box;
    box.left = plotWidth;
    box.width = 800;
    EXPECT_EQ(fitReadoutBox(GetParam().textWidth, box, panelRight), GetParam().span);
}

// The padding is 30 twips on either side of the text.
INSTANTIATE_TEST_SUITE_P(
    TextWidths, ReadoutBoxWidth,
    testing::Values(SpanCase{"EmptyText", 0, {plotWidth, 800}}, SpanCase{"ShortText", 300, {plotWidth, 800}},
                    SpanCase{"TextFillsTheResetWidth", 740, {plotWidth, 800}},
                    SpanCase{"WiderTextGrowsRightwards", 741, {plotWidth, 801}},
                    SpanCase{"TextReachesThePanelEdge", 1040, {plotWidth, 1100}},
                    SpanCase{"TextPastThePanelEdgeGrowsLeftwards", 1500, {panelRight - 1560, 1560}},
                    SpanCase{"UnmeasuredText", std::numeric_limits<double>::quiet_NaN(), {plotWidth, 800}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvik
