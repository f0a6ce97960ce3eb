/*
 * Tests the volume panel drawer by drawing small tables on a recording surface, then reading the
 * recorded calls and the shared ChartResults. It checks the four axis labels, counted in
 * ten-thousands and printed both left of the plot and in the readout column, and the single unit
 * mark. It also checks bar colours and heights, plain-digit printing of very large volumes, the
 * panel scale stored for the crosshair, and the readout box that crosshairMouseMove then fills
 * with a volume read off the cursor height.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "any_drawer.h"
#include "chart/crosshair.h"
#include "chart/indicator_drawers.h"
#include "chart/recording_surface.h"
#include "chart_fixtures.h"

namespace zorvik {
namespace {

using namespace zorvik::test;

// Sets only open, close and volume; every other cell keeps its default.
TrendRow volumeRow(std::optional<double> open, std::optional<double> close, std::optional<double> volume) {
    TrendRow row;
    row.open = open;
    row.close = close;
    row.volume = volume;
    return row;
}

// Draws with the settings for panel 2, the index whose scale and overlay the tests read back from
// `results`.
RecordingSurface drawVolume(const TrendTable& table, ChartResults& results) {
    RecordingSurface surface(panelWidth, panelHeight);
    drawWith(Drawer::Volume, surface, table, panelSettings(2), results);
    return surface;
}

struct VolumeLabelCase {
    const char* name;
    double largest;
    std::vector<std::string> labels;
};

void PrintTo(const VolumeLabelCase& c, std::ostream* os) {
    *os << c.name;
}

class VolumeLabels : public testing::TestWithParam<VolumeLabelCase> {};

TEST_P(VolumeLabels, CountTenThousandsRoundedHalfToEven) {
    const VolumeLabelCase& param = GetParam();
    ChartResults results;
    RecordingSurface surface =
        drawVolume(TrendTable{{volumeRow(1, 2, param.largest / 2), volumeRow(1, 2, param.largest)}}, results);

    EXPECT_EQ(stringsOf(textsAtX(surface, -800)), param.labels);
    EXPECT_EQ(stringsOf(textsAtX(surface, plotWidth)), param.labels);
    const std::vector<DrawCall> left = textsAtX(surface, -800);
    for (std::size_t k = 0; k < left.size(); ++k) {
        // The levels are a third of the plot height apart, starting at the bottom, and each text
        // sits 80 above its level.
        EXPECT_DOUBLE_EQ(left[k].points[0].y, k * plotHeight / 3 + 80) << "level " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Largest, VolumeLabels,
    testing::Values(VolumeLabelCase{"ThreeMillion", 3000000, {" 0 ", " 100 ", " 200 ", " 300 "}},
                    VolumeLabelCase{"FifteenThousand", 15000, {" 0 ", " 0 ", " 1 ", " 2 "}},
                    VolumeLabelCase{"AllZero", 0, {" 0 ", " 0 ", " 0 ", " 0 "}}),
    [](const auto& info) { return std::string(info.param.name); });

// The labels count 万 (ten thousands): the unit is said once, right after
// the top label of the readout column (" 300 ", five characters of 100 twips
// on the recording surface); a panel without bars has no labels and no unit.
TEST(VolumeDrawer, SaysTheUnitOfItsLabelsOnce) {
    ChartResults results;
    RecordingSurface surface = drawVolume(TrendTable{{volumeRow(1, 2, 3000000)}}, results);
    std::vector<DrawCall> units;
    for (const DrawCall& call : surface.textCalls())
        if (call.text == "万") units.push_back(call);
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].points[0], (Point{plotWidth + 500, plotHeight + 80}));

    RecordingSurface empty =
        drawVolume(TrendTable{{volumeRow(std::nullopt, std::nullopt, std::nullopt)}}, results);
    for (const DrawCall& call : empty.textCalls()) EXPECT_NE(call.text, "万");
}

TEST(VolumeDrawer, BarsRiseFromTheAxisRedUnlessTheCloseFellAndEmptyRowsAreFlat) {
    ChartResults results;
    const TrendTable table{
        {volumeRow(10, 10, 500), volumeRow(10, 11, 1000), volumeRow(11, 10, 250), TrendRow{}}};
    RecordingSurface surface = drawVolume(table, results);

    const std::vector<DrawCall> bars = surface.callsOf(DrawKind::Rect);
    // Heights scale each volume against the largest, and the fixtures' plot height is 2000, so
    // 1000 fills the plot and 500 gives 1000. Each bar spans 70 across, starting 50 into its
    // 100-wide slot. Row 0 has an unchanged close and is red, row 2's close fell and it is green,
    // and the empty row is red and flat.
    ASSERT_EQ(bars.size(), 4u);
    const std::vector<Rgb> colours{red, red, green, red};
    const std::vector<double> heights{1000, 2000, 500, 0};
    for (std::size_t r = 0; r < bars.size(); ++r) {
        EXPECT_EQ(bars[r].color, colours[r]) << "row " << r;
        EXPECT_EQ(bars[r].points[0], (Point{r * 100.0 + 50, 0}));
        EXPECT_EQ(bars[r].points[1], (Point{r * 100.0 + 120, heights[r]}));
    }
}

TEST(VolumeDrawer, VolumesOfBillionsPrintAsPlainDigits) {
    ChartResults results;
    RecordingSurface surface = drawVolume(
        TrendTable{{volumeRow(1, 2, 7.5e8), volumeRow(1, 2, 1.5e9), volumeRow(2, 1, 1.2e9)}}, results);

    const std::vector<std::string> labels{" 0 ", " 50000 ", " 100000 ", " 150000 "};
    EXPECT_EQ(stringsOf(textsAtX(surface, -800)), labels);
    EXPECT_EQ(stringsOf(textsAtX(surface, plotWidth)), labels);

    const std::array<PanelOuterSize, 3> sizes{
        {{panelWidth, panelHeight}, {panelWidth, panelHeight}, {panelWidth, panelHeight}}};
    const std::pair<double, std::string> readouts[] = {
        {plotHeight, "1500000000"}, {plotHeight / 2, "750000000"}, {1333, "999750000"}, {1, "750000"}};
    for (const auto& [y, text] : readouts) {
        crosshairMouseMove(results, 2, 3000, y, sizes);
        EXPECT_EQ(results.overlays[2].box.text, text) << "at height " << y;
    }
    // No recorded text may use exponent notation.
    for (const std::string& text : surface.texts()) EXPECT_EQ(text.find('e'), std::string::npos) << text;
}

TEST(VolumeDrawer, StoresAnEmptyBottomInThePanelScale) {
    ChartResults results;
    results.scale[2] = {1.0, 2.0, 3.0};
    drawVolume(TrendTable{{volumeRow(1, 2, 4200)}}, results);

    // The stored scale replaces all three earlier values with the largest volume, an empty bottom
    // and the plot height.
    EXPECT_EQ(results.scale[2][0], 4200);
    EXPECT_FALSE(results.scale[2][1]);
    EXPECT_EQ(results.scale[2][2], plotHeight);
}

TEST(VolumeDrawer, ResetsTheReadoutBoxToTheReadoutColumn) {
    ChartResults results;
    results.overlays[2].box.visible = true;
    drawVolume(TrendTable{{volumeRow(1, 2, 4200)}}, results);

    EXPECT_FALSE(results.overlays[2].box.visible);
    EXPECT_EQ(results.overlays[2].box.left, plotWidth);
    EXPECT_EQ(results.overlays[2].box.width, 800);

    // Over the volume panel the readout shows whole volumes: 4200 * 333 / 2000
    // is 699.3, 4200 * 5 / 2000 is the tie 10.5.
    const std::array<PanelOuterSize, 3> sizes{
        {{panelWidth, panelHeight}, {panelWidth, panelHeight}, {panelWidth, panelHeight}}};
    // The tie 10.5 prints as 10, so the readout rounds half to even, as the labels do; at 1000 the
    // result is exactly 2100.
    const std::pair<double, std::string> readouts[] = {{333, "699"}, {5, "10"}, {1000, "2100"}};
    for (const auto& [y, text] : readouts) {
        crosshairMouseMove(results, 2, 3000, y, sizes);
        EXPECT_EQ(results.overlays[2].box.text, text) << "at height " << y;
    }
}

}  // namespace
}  // namespace zorvik
