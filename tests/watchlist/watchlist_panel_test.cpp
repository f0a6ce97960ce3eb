/*
 * Checks how the watchlist panel is drawn and clicked. DRAW_MY draws a header and then the rows,
 * newest first, onto a recording surface. It returns the rows it drew along with a scroll maximum.
 * The click helpers turn a y position in twips into a row, a marker rectangle and a drawn record.
 * Because recordAtClick takes the WatchlistRows that DRAW_MY returned, a click can only resolve to
 * a record that was actually drawn.
 */
#include "watchlist/watchlist_panel.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "watchlist/index_records.h"

namespace zorvik {
namespace {

constexpr Rgb kWhite{255, 255, 255};

// One text draw as PanelSurface saw it. The defaulted equality compares position and point size as
// exact doubles, so expected coordinates must match to the twip.
struct TextCall {
    Point at;
    std::string text;
    Rgb color;
    double points;
    bool operator==(const TextCall&) const = default;
};

// Records what the panel drawer asks for.
class PanelSurface : public Surface {
public:
    // Only the height can vary between tests. The width stays 3000 and every text width is 0, so
    // any layout that depends on width or text extent is the same in every case.
    explicit PanelSurface(double heightTwips = 6000) : m_height(heightTwips) {}
    double innerWidthTwips() const override { return 3000; }
    double innerHeightTwips() const override { return m_height; }
    void setUserScale(double, double, double, double) override { ++userScales; }
    void clear(Rgb background) override { clears.push_back(background); }
    void line(Point, Point, Rgb, int, LineStyle) override {}
    void rect(Point corner1, Point corner2, Rgb color) override {
        rects.push_back({{corner1, corner2}, color});
    }
    void circle(Point, double, Rgb) override {}
    void text(Point topLeft, const std::string& utf8, Rgb color, double points, bool) override {
        texts.push_back({topLeft, utf8, color, points});
    }
    double textWidthTwips(const std::string&, double, bool) const override { return 0; }

    int userScales = 0;
    std::vector<Rgb> clears;
    std::vector<std::pair<TwipsRect, Rgb>> rects;
    std::vector<TextCall> texts;

private:
    double m_height;
};

// The two header labels that each DRAW_MY call draws first, at y 50, before any row.
std::vector<TextCall> header() {
    return {{{600, 50}, "代码", kWhite, 10.5}, {{1800, 50}, "名称", kWhite, 10.5}};
}

// Appends the expected row texts after the header, in the order DRAW_MY issues them.
std::vector<TextCall> withRows(std::vector<TextCall> calls, const std::vector<TextCall>& rows) {
    calls.insert(calls.end(), rows.begin(), rows.end());
    return calls;
}

TEST(DrawMy, DrawsTheHeaderAndTheRowsNewestFirstInPanelTwips) {
    Watchlist list({kShIndex, kSzIndex});
    PanelSurface surface;
    WatchlistRows drawn = DRAW_MY(surface, list, 0);

    // The drawer works directly in panel twips and never calls setUserScale. It clears once and
    // fills a single header band rectangle.
    EXPECT_EQ(surface.userScales, 0);
    EXPECT_EQ(surface.clears, (std::vector<Rgb>{Rgb{40, 40, 40}}));
    ASSERT_EQ(surface.rects.size(), 1u);
    EXPECT_EQ(surface.rects[0].first, (TwipsRect{{1, 1}, {5000, 300}}));
    EXPECT_EQ(surface.rects[0].second, (Rgb{0, 128, 128}));
    // Records are held oldest first but drawn newest first. Row r puts its number and code at x
    // 150 and its name at x 1600, both at y 400 + 350r, so row 1 sits at y 750.
    EXPECT_EQ(surface.texts, withRows(header(), {{{150, 400}, " 0   399001", kWhite, 10.5},
                                                 {{1600, 400}, "深证成指", kWhite, 10.5},
                                                 {{150, 750}, " 1   000001", kWhite, 10.5},
                                                 {{1600, 750}, "上证指数", kWhite, 10.5}}));
    EXPECT_EQ(drawn.rows, (std::vector<WatchRecord>{kSzIndex, kShIndex}));
    // The expected maximum is the record count plus 9 in every test here (2 gives 11, 3 gives 12,
    // 5000 gives 5009), whatever the top is.
    EXPECT_EQ(drawn.scrollMaximum, 11);
}

TEST(DrawMy, ScrolledRowsAreSkippedAndNumberingStartsAtTheTop) {
    struct Case {
        int top;
        std::vector<TextCall> rows;
        std::vector<WatchRecord> records;
    };
    // A top of 1 skips the newest record and numbering restarts at 0. A top at or past the record
    // count draws no rows. A negative top draws the same as 0.
    const std::vector<Case> cases = {
        {1, {{{150, 400}, " 0   000001", kWhite, 10.5}, {{1600, 400}, "上证指数", kWhite, 10.5}}, {kShIndex}},
        {2, {}, {}},
        {9, {}, {}},
        {-3,
         {{{150, 400}, " 0   399001", kWhite, 10.5},
          {{1600, 400}, "深证成指", kWhite, 10.5},
          {{150, 750}, " 1   000001", kWhite, 10.5},
          {{1600, 750}, "上证指数", kWhite, 10.5}},
         {kSzIndex, kShIndex}},
    };
    for (const Case& c : cases) {
        PanelSurface surface;
        WatchlistRows drawn = DRAW_MY(surface, Watchlist({kShIndex, kSzIndex}), c.top);
        EXPECT_EQ(surface.texts, withRows(header(), c.rows)) << c.top;
        EXPECT_EQ(drawn.rows, c.records) << c.top;
        EXPECT_EQ(drawn.scrollMaximum, 11) << c.top;
    }
}

// Record i of a whole market's list: code 600000 + i, so each row says which it is.
WatchRecord marketRecord(int i) {
    const std::string code = std::to_string(600000 + i);
    return {code, "股" + std::to_string(i), "sh" + code};
}

TEST(DrawMy, DrawsOnlyTheRowsAClickInsideThePanelCanReach) {
    std::vector<WatchRecord> records;
    for (int i = 0; i < 5000; ++i) records.push_back(marketRecord(i));
    const Watchlist list(records);
    struct Case {
        double height;
        int top;
        int rows;                 ///< rows drawn and listed
        std::string lastRowText;  ///< code text of the bottom row drawn
        double lastRowTop;
    };
    // Row r is reached by clicks from 350r + 350 twips on, so it is drawn
    // while that lies above the bottom edge.
    const std::vector<Case> cases = {
        {6000, 0, 17, " 16   604983", 6000},  // row 16's band starts at 5950
        {5950, 0, 16, " 15   604984", 5650},  // row 16's band starts at the edge
        {701, 0, 2, " 1   604998", 750},
        {700, 0, 1, " 0   604999", 400},
        {350, 0, 0, "", 0},  // the header alone
        {6000, 2500, 17, " 16   602483", 6000},
        {6000, 4990, 10, " 9   600000", 3550},  // fewer records left than rows
    };
    // Worked case for height 6000: row 16's band starts at 350 × 17 = 5950, which is below 6000,
    // so rows 0 to 16 are drawn. The last row sits at y 400 + 350 × 16 = 6000 and shows record
    // 4999 − 16, code 604983. At top 4990 only 10 records remain.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << ", top " << c.top);
        PanelSurface surface(c.height);
        const WatchlistRows drawn = DRAW_MY(surface, list, c.top);
        ASSERT_EQ(surface.texts.size(), 2u + 2u * static_cast<unsigned>(c.rows));
        ASSERT_EQ(drawn.rows.size(), static_cast<std::size_t>(c.rows));
        EXPECT_EQ(drawn.scrollMaximum, 5009);
        if (c.rows == 0) continue;
        EXPECT_EQ(drawn.rows.front(), records[static_cast<std::size_t>(4999 - c.top)]);
        EXPECT_EQ(drawn.rows.back(), records[static_cast<std::size_t>(4999 - c.top - c.rows + 1)]);
        // The second-to-last text is the bottom row's number and code; the last text is that row's
        // name.
        const TextCall& last = surface.texts[surface.texts.size() - 2];
        EXPECT_EQ(last.text, c.lastRowText);
        EXPECT_EQ(last.at, (Point{150, c.lastRowTop}));
    }
}

TEST(DrawMy, ScrollMaximumFollowsAnAdd) {
    Watchlist list({kShIndex, kSzIndex});
    // ADMY takes code, symbol and name, in that order. The new record becomes the newest, so it is
    // drawn as row 0, right after the two header texts.
    list.ADMY({"600519", "sh600519", "贵州茅台"});
    PanelSurface surface;
    EXPECT_EQ(DRAW_MY(surface, list, 0).scrollMaximum, 12);
    EXPECT_EQ(surface.texts[2].text, " 0   600519");
}

TEST(WatchlistScroll, TopIsTheValueMinusOneAndNeverNegative) {
    // A scroll value v gives a top of v − 1, clamped to 0 for values of 1 or less.
    const std::vector<std::pair<int, int>> cases = {{1, 0}, {2, 1}, {12, 11}, {0, 0}, {-4, 0}};
    for (auto [value, top] : cases) EXPECT_EQ(watchlistTopFromScroll(value), top) << value;
}

TEST(WatchlistClick, RowsAre350TwipsHighAndTheHeaderSelectsTheTopRow) {
    const std::vector<std::pair<double, int>> cases = {
        {0, 0}, {-200, 0}, {699, 0}, {699.9, 0}, {700, 1}, {1049, 1}, {1050, 2}, {1e300, INT_MAX}, {NAN, 0},
    };
    for (auto [y, row] : cases) EXPECT_EQ(clickedRow(y), row) << y;
}

TEST(WatchlistClick, MarkerSpansTheRowsLeftMargin) {
    // The marker for row r covers x 1 to 150 and y 400 + 350r to 600 + 350r.
    EXPECT_EQ(clickMarker(0), (TwipsRect{{1, 400}, {150, 600}}));
    EXPECT_EQ(clickMarker(2), (TwipsRect{{1, 1100}, {150, 1300}}));
    PanelSurface surface;
    drawClickMarker(surface, 1);
    ASSERT_EQ(surface.rects.size(), 1u);
    EXPECT_EQ(surface.rects[0].first, (TwipsRect{{1, 750}, {150, 950}}));
    EXPECT_EQ(surface.rects[0].second, kWatchlistBand);
}

TEST(WatchlistClick, ResolvesToTheDrawnRecordOrToNothing) {
    PanelSurface surface;
    // scrolledPast has an empty rows list, so every click on it resolves to nullopt.
    WatchlistRows two = DRAW_MY(surface, Watchlist({kShIndex, kSzIndex}), 0);
    WatchlistRows scrolledPast = DRAW_MY(surface, Watchlist({kShIndex, kSzIndex}), 2);
    struct Case {
        const WatchlistRows* drawn;
        double y;
        std::optional<WatchRecord> record;
    };
    const std::vector<Case> cases = {
        {&two, 0, kSzIndex},  // header
        {&two, 699, kSzIndex},
        {&two, 700, kShIndex},
        {&two, 1049, kShIndex},
        {&two, 1050, std::nullopt},  // below the last drawn row
        {&two, 1e300, std::nullopt},
        {&scrolledPast, 0, std::nullopt},
        {&scrolledPast, 700, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(recordAtClick(*c.drawn, c.y), c.record) << c.y;
}

}  // namespace
}  // namespace zorvik
