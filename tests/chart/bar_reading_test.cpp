#include "chart/bar_reading.h"

#include <gtest/gtest.h>

#include "analysis/mstb.h"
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
    const std::optional<BarRows> rows = barRows(table);
    return ShownBars{std::move(table),
                     PanelContent::Price,
                     BarSource::DayService,
                     length,
                     barStep,
                     PanelFrame{3300, 1000, 3000, 800},
                     rows,
                     std::nullopt};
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
        // The box keeps clear of the bar's slot; without a scale, of its whole column.
        const PlotRect slot = i == 1 ? PlotRect{100, 0, 300, 800} : PlotRect{250, 0, 350, 800};
        EXPECT_EQ(info.bar, slot);
        EXPECT_EQ(info.plotHeight, 800);
    }
}

// The rectangle the info box keeps clear of, for one row of each kind of
// panel, on the 800-twip plot of pricePanel with a bar every 100 twips.
struct BarRectCase {
    const char* name;
    PanelContent content;
    PanelScaleRow scale;  // top, bottom, plot height
    TrendRow row;
    PlotRect rect;
};

TrendRow priceRow(std::optional<double> low, std::optional<double> high) {
    TrendRow row;
    row.date = DateTime{2024, 1, 2};
    row.low = low;
    row.high = high;
    row.open = row.close = 12.0;
    row.volume = 1000;
    return row;
}

TrendRow macdRow(double mainTrend, double secondaryTrend) {
    TrendRow row = priceRow(11, 13);
    row.mainTrend = mainTrend;
    row.secondaryTrend = secondaryTrend;
    return row;
}

// A panel of `content` whose row 1 is `row`, after a flat bar at 10.
ShownBars panelOfRow(PanelContent content, const TrendRow& row) {
    TrendTable table;
    table.rows = {priceRow(10, 10), row};
    ShownBars bars = pricePanel(std::move(table), day);
    bars.content = content;
    return bars;
}

TEST(BarReading, BarRectangleSpansTheSlotAndTheBar) {
    const BarRectCase cases[] = {
        {"PriceLowToHigh", PanelContent::Price, {20.0, 10.0, 1000.0}, priceRow(11, 13), {150, 100, 250, 300}},
        {"PriceWithoutHigh", PanelContent::Price, {20.0, 10.0, 1000.0}, priceRow(11, {}), {150, 0, 250, 800}},
        {"PriceWithoutScale", PanelContent::Price, {}, priceRow(11, 13), {150, 0, 250, 800}},
        // Difference 1 - 2 = -1 hangs from the zero line at 400 down to 200.
        {"MacdBelowZero", PanelContent::Macd, {2.0, -2.0, 800.0}, macdRow(2, 1), {150, 200, 250, 400}},
        {"MacdAboveZero", PanelContent::Macd, {2.0, -2.0, 800.0}, macdRow(1, 2), {150, 400, 250, 600}},
        // The volume scale's bottom, 0, is stored empty.
        {"VolumeFromZero",
         PanelContent::Volume,
         {4000.0, std::nullopt, 800.0},
         priceRow(11, 13),
         {150, 0, 250, 200}},
    };
    for (const BarRectCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(barRect(c.scale, panelOfRow(c.content, c.row), 1), c.rect);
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

// The height of the keyed hair in each kind of panel: the value its bar is
// drawn to, on the panel's scale (top, bottom, plot height).
TEST(BarReading, KeyedHairStandsAtTheValueOfEachKindOfPanel) {
    TrendRow secondaryOnly = priceRow(11, 13);
    secondaryOnly.secondaryTrend = 1.5;
    const struct {
        const char* name;
        PanelContent content;
        PanelScaleRow scale;
        TrendRow row;
        double y;
    } cases[] = {
        {"PriceClose", PanelContent::Price, {20.0, 10.0, 1000.0}, priceRow(11, 13), 200},  // close 12
        // Secondary minus main trend: 1 - 2 = -1 on a scale from -2 to 2 over 800 twips.
        {"MacdBelowZero", PanelContent::Macd, {2.0, -2.0, 800.0}, macdRow(2, 1), 200},
        {"MacdAboveZero", PanelContent::Macd, {2.0, -2.0, 800.0}, macdRow(1, 2), 600},
        {"MacdEmptyMainTrendReadAsZero", PanelContent::Macd, {2.0, -2.0, 800.0}, secondaryOnly, 700},
        // Volume 1000 on a scale from 0 (stored empty) to 4000.
        {"Volume", PanelContent::Volume, {4000.0, std::nullopt, 800.0}, priceRow(11, 13), 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChartResults results;
        results.scale[1] = c.scale;
        const ShownPanels shown{std::nullopt, panelOfRow(c.content, c.row), std::nullopt};
        const std::optional<KeyedHair> hair = hairAtRow(results, shown, 1, 1);
        ASSERT_TRUE(hair);
        EXPECT_EQ(hair->x, 190);  // the body middle of row 1: 2 × 100 less half the 20-twip gap
        EXPECT_EQ(hair->y, c.y);
    }
}

// A series of `count` day bars; bar i closes at i + 1.
BarTable daySeries(int count) {
    BarTable bars;
    for (int i = 0; i < count; ++i) {
        Bar bar;
        bar.date = DateTime{2000 + i / 300, 1 + (i / 25) % 12, 1 + i % 25};
        bar.open = bar.high = bar.low = bar.close = i + 1.0;
        bar.volume = 100;
        bars.rows.push_back(bar);
    }
    return bars;
}

struct ShortSeriesCase {
    int bars;
    std::optional<BarRows> rows;  // of a panel of 145 rows
    std::optional<double> closeBefore;
};

class ShortSeries : public testing::TestWithParam<ShortSeriesCase> {};

// A panel of 145 slots over series of 0 .. 146 bars: only the rows holding a
// bar are read, chosen or moved to.
TEST_P(ShortSeries, OnlyRowsHoldingABarAreRead) {
    const ShortSeriesCase& c = GetParam();
    const BarTable bars = daySeries(c.bars);
    ShownBars panel = pricePanel(MSTB(bars, 144), day, 20);
    EXPECT_EQ(panel.rows, c.rows);
    EXPECT_EQ(closeBeforeShown(bars, 144), c.closeBefore);
    panel.closeBefore = closeBeforeShown(bars, 144);
    const ShownPanels shown{panel, std::nullopt, std::nullopt};
    ChartResults results;
    results.scale[0] = {200.0, 0.0, 800.0};

    if (!c.rows) {
        for (int row : {0, 72, 144}) {
            EXPECT_FALSE(rowUnderX(shown, 0, slotCentre(row, 20))) << row;
            EXPECT_FALSE(hairAtRow(results, shown, 0, row)) << row;
        }
        showBarsAt(results, shown, 0, slotCentre(144, 20), false);
        EXPECT_FALSE(results.overlays[0].info.visible);
        for (BarKey key : {BarKey::Left, BarKey::Right, BarKey::Home, BarKey::End})
            EXPECT_FALSE(stepped(std::nullopt, key, panel.rows));
        return;
    }
    const int first = c.rows->first;
    // The slot before the first bar is empty: no row, no hair, no box.
    if (first > 0) {
        EXPECT_FALSE(rowUnderX(shown, 0, slotCentre(first - 1, 20)));
        EXPECT_FALSE(hairAtRow(results, shown, 0, first - 1));
        showBarsAt(results, shown, 0, slotCentre(first - 1, 20), false);
        EXPECT_FALSE(results.overlays[0].info.visible);
    }
    EXPECT_EQ(rowUnderX(shown, 0, slotCentre(first, 20)), first);
    EXPECT_EQ(rowUnderX(shown, 0, slotCentre(144, 20)), 144);

    // Home, then → steps to the next bar; ← stops at the first; End is the newest.
    const std::optional<int> home = stepped(std::nullopt, BarKey::Home, panel.rows);
    EXPECT_EQ(home, first);
    EXPECT_EQ(stepped(home, BarKey::Right, panel.rows), std::min(first + 1, 144));
    EXPECT_EQ(stepped(home, BarKey::Left, panel.rows), first);
    EXPECT_EQ(stepped(home, BarKey::End, panel.rows), 144);
    EXPECT_EQ(stepped(std::nullopt, BarKey::Left, panel.rows), 144);

    // The box of the first shown bar: dated, and its change read against the bar before.
    showBarsAt(results, shown, 0, slotCentre(first, 20), false);
    const InfoBox& info = results.overlays[0].info;
    ASSERT_TRUE(info.visible);
    EXPECT_FALSE(info.lines.front().text.empty());
    EXPECT_EQ(info.lines[5].text, c.closeBefore ? "1.00" : "");  // 涨跌: every close is one above the last
}

INSTANTIATE_TEST_SUITE_P(Bars, ShortSeries,
                         testing::Values(ShortSeriesCase{0, std::nullopt, std::nullopt},
                                         ShortSeriesCase{1, BarRows{144, 144}, std::nullopt},
                                         ShortSeriesCase{40, BarRows{105, 144}, std::nullopt},
                                         ShortSeriesCase{144, BarRows{1, 144}, std::nullopt},
                                         ShortSeriesCase{145, BarRows{0, 144}, std::nullopt},
                                         ShortSeriesCase{146, BarRows{0, 144}, 1.0}),
                         [](const auto& info) { return std::to_string(info.param.bars) + "Bars"; });

TEST(BarReading, TimeLinkedHairSkipsAPanelWithoutBars) {
    ChartResults results;
    const ShownPanels shown{pricePanel(dayBars(), day), pricePanel(TrendTable{{TrendRow{}, TrendRow{}}}, day),
                            std::nullopt};
    showBarsAt(results, shown, 0, slotCentre(1, 100), true);
    EXPECT_TRUE(results.overlays[0].info.visible);
    EXPECT_FALSE(results.overlays[1].info.visible);
    EXPECT_FALSE(results.overlays[1].vertical.visible);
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
