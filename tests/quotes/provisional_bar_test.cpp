#include "quotes/provisional_bar.h"

#include <gtest/gtest.h>

#include <chrono>

#include "quote_lines.h"

namespace zorvik {
namespace {

using namespace std::chrono;

BarTable twoDays() {
    BarTable table;
    table.rows.push_back(Bar{DateTime{2026, 12, 11}, 10.0, 10.6, 9.9, 10.41, 1000});
    table.rows.push_back(Bar{DateTime{2026, 12, 14}, 10.43, 10.50, 10.40, 10.45, 500});
    return table;
}

Quote quoteOf(double price, DateTime time) {
    return Quote{"sh600000", "浦发银行", time, price, 10.41, 10.43, std::max(price, 10.5), 10.40, 600, 630};
}

TEST(ProvisionalBar, TheNewestBarTakesTheQuotesPriceAndRange) {
    const BarTable bars = twoDays();
    const BarTable up = withQuote(bars, quoteOf(10.62, {2026, 12, 14, 10, 0, 5}));
    ASSERT_EQ(up.rows.size(), 2u);
    EXPECT_EQ(up.rows[1].close, 10.62);
    EXPECT_EQ(up.rows[1].high, 10.62);
    EXPECT_EQ(up.rows[1].low, 10.40);
    EXPECT_EQ(up.rows[1].open, 10.43);
    EXPECT_EQ(up.rows[0], bars.rows[0]);
    const BarTable down = withQuote(bars, quoteOf(10.30, {2026, 12, 14, 10, 0, 5}));
    EXPECT_EQ(down.rows[1].close, 10.30);
    EXPECT_EQ(down.rows[1].low, 10.30);
    EXPECT_EQ(down.rows[1].high, 10.50);
}

TEST(ProvisionalBar, ANewDayAddsABarAndAnOldOrSuspendedQuoteNothing) {
    BarTable bars = twoDays();
    bars.rows.pop_back();
    const BarTable added = withQuote(bars, quoteOf(10.62, {2026, 12, 14, 9, 31, 0}));
    ASSERT_EQ(added.rows.size(), 2u);
    EXPECT_EQ(added.rows[1].date, (DateTime{2026, 12, 14}));
    EXPECT_EQ(added.rows[1].close, 10.62);
    EXPECT_EQ(added.rows[1].open, 10.43);
    EXPECT_EQ(added.rows[1].volume, 600);
    EXPECT_EQ(withQuote(twoDays(), quoteOf(11, {2026, 12, 10, 15, 0, 0})).rows, twoDays().rows);
    EXPECT_EQ(withQuote(twoDays(), quoteOf(0, {2026, 12, 14, 10, 0, 0})).rows, twoDays().rows);
}

// The provisional bar lasts until the next download of the series: a quote
// received before that download began no longer applies, and its bars are
// drawn as downloaded. Outside a session, and for a stored quote, never.
TEST(ProvisionalBar, TheNextDownloadReplacesIt) {
    const UnixSeconds t = chinaTime(10, 0);
    const QuoteShown live{quoteOf(10.62, {2026, 12, 14, 10, 0, 0}), false, t};
    EXPECT_TRUE(quoteIsNewerThanBars(live, t - 30, t));
    EXPECT_TRUE(quoteIsNewerThanBars(live, std::nullopt, t));
    EXPECT_FALSE(quoteIsNewerThanBars(live, t + 1, t + 2));  // the next download began after it
    EXPECT_FALSE(quoteIsNewerThanBars(live, t - 30, chinaTime(12, 0)));
    const QuoteShown stored{live.quote, true, std::nullopt};
    EXPECT_FALSE(quoteIsNewerThanBars(stored, std::nullopt, t));

    // As the window draws: the download's bars, made to agree with the quote while it is newer.
    const BarTable downloaded = twoDays();
    auto drawn = [&](std::optional<UnixSeconds> refreshed, UnixSeconds now) {
        return quoteIsNewerThanBars(live, refreshed, now) ? withQuote(downloaded, live.quote) : downloaded;
    };
    EXPECT_EQ(drawn(t - 30, t).rows.back().close, 10.62);
    EXPECT_EQ(drawn(t + 1, t + 3).rows, downloaded.rows);
}

}  // namespace
}  // namespace zorvik
