#include "chart/bar_reading.h"

#include <gtest/gtest.h>

#include "chart/bar_slots.h"

namespace zorvik {
namespace {

// Day bars of 2..5 January 2024 with closes 10, 11, 12, 13.
TrendTable dayBars() {
    TrendTable table;
    for (int day = 2; day <= 5; ++day) {
        TrendRow row;
        row.date = DateTime{2024, 1, day};
        row.open = row.high = row.low = row.close = 8.0 + day;
        row.volume = 1000;
        table.rows.push_back(row);
    }
    return table;
}

// A price panel 3000 twips wide with a bar every 100 twips.
ShownBars pricePanel(TrendTable table, BarLength length, double barStep = 100) {
    return ShownBars{std::move(table),
                     PanelContent::Price,
                     BarSource::DayService,
                     length,
                     barStep,
                     PanelFrame{3300, 1000, 3000, 800}};
}

constexpr BarLength day{PeriodKind::Day, 0};
constexpr BarLength minutes30{PeriodKind::Minutes, 30};

// 30-minute bars closing 4 January 2024 at 14:30 and 15:00: they cover only the end of that day.
TrendTable lateMinuteBars() {
    TrendTable table;
    for (int minute : {30, 60}) {
        TrendRow row;
        row.date = DateTime{2024, 1, 4, 14 + minute / 60, minute % 60};
        row.close = 12;
        table.rows.push_back(row);
    }
    return table;
}

TEST(BarReading, EveryPanelShowsTheBarUnderTheSameX) {
    ChartResults results;
    const ShownPanels shown{pricePanel(dayBars(), day), pricePanel(dayBars(), day, 200),
                            pricePanel(dayBars(), day)};
    const double x = slotCentre(2, 100);  // row 2 at a step of 100, row 0 at a step of 200
    showBarsAt(results, shown, 0, x, false);
    const std::string dates[] = {"2024-01-04 周四", "2024-01-02 周二", "2024-01-04 周四"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const InfoBox& info = results.overlays[i].info;
        ASSERT_TRUE(info.visible);
        EXPECT_EQ(info.lines.front().text, dates[i]);
        // x lies in the left third: the box keeps clear of it at the right.
        EXPECT_EQ(info.corner, InfoBoxCorner::TopRight);
        EXPECT_EQ(info.plotHeight, 800);
    }
}

TEST(BarReading, NoBoxOffTheBars) {
    const ShownPanels shown{pricePanel(dayBars(), day), pricePanel(dayBars(), day), std::nullopt};
    for (double x : {-1.0, 10.0, slotCentre(10, 100), 3001.0}) {
        SCOPED_TRACE(x);
        ChartResults results;
        results.overlays[0].info.visible = true;  // left by an earlier read
        showBarsAt(results, shown, 0, x, false);
        for (const PanelOverlay& overlay : results.overlays) EXPECT_FALSE(overlay.info.visible);
    }
}

TEST(BarReading, TimeLinkedHairsStandAtTheBarOfTheSameMoment) {
    ChartResults results;
    for (PanelOverlay& overlay : results.overlays) overlay.vertical = {true, {150, 0}, {150, 1000}};
    // The pointer over the 30-minute bar ending at 15:00 on 4 January, in panel 0.
    const ShownPanels shown{pricePanel(lateMinuteBars(), minutes30), pricePanel(dayBars(), day),
                            pricePanel(dayBars(), {PeriodKind::Minutes, 5})};
    showBarsAt(results, shown, 0, slotCentre(1, 100), true);
    // The day panel: the bar of 4 January, row 2.
    EXPECT_EQ(results.overlays[1].vertical.from.x, slotCentre(2, 100));
    EXPECT_EQ(results.overlays[1].vertical.to.x, slotCentre(2, 100));
    ASSERT_TRUE(results.overlays[1].info.visible);
    EXPECT_EQ(results.overlays[1].info.lines.front().text, "2024-01-04 周四");
    // A panel whose bars do not cover the moment shows no hair.
    EXPECT_FALSE(results.overlays[2].vertical.visible);
    EXPECT_FALSE(results.overlays[2].info.visible);
}

TEST(BarReading, KeyedHairStandsOnTheCloseOfTheRow) {
    ChartResults results;
    results.scale[0] = {20.0, 10.0, 1000.0};
    const ShownPanels shown{pricePanel(dayBars(), day), std::nullopt, std::nullopt};
    const std::optional<KeyedHair> hair = hairAtRow(results, shown, 0, 3);
    ASSERT_TRUE(hair);
    EXPECT_EQ(hair->x, slotCentre(3, 100));
    EXPECT_EQ(hair->y, 300);  // close 13 on a scale from 10 to 20 over 1000 twips
    EXPECT_FALSE(hairAtRow(results, shown, 0, 4));
    EXPECT_FALSE(hairAtRow(results, shown, 1, 0));
}

TEST(BarReading, HidingReadoutsKeepsTheVerticalHair) {
    ChartResults results;
    for (PanelOverlay& overlay : results.overlays) {
        overlay.vertical.visible = overlay.horizontal.visible = overlay.box.visible = overlay.info.visible =
            true;
    }
    hideReadouts(results);
    for (const PanelOverlay& overlay : results.overlays) {
        EXPECT_TRUE(overlay.vertical.visible);
        EXPECT_FALSE(overlay.horizontal.visible || overlay.box.visible || overlay.info.visible);
    }
}

}  // namespace
}  // namespace zorvik
