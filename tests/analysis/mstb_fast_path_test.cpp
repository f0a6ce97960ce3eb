/*
 * Checks that MSTB's two trend columns equal, bit for bit, the end point of a general fit built
 * from POLY and polynomialValue: degree 5 for the secondary trend, degree 4 for the main one. Each
 * case builds 320 bars from a close series and runs MSTB with 319 shown, so row s holds bar s.
 * Cases include empty closes, huge, tiny and overflowing magnitudes, and alternating signs. Where
 * a fit fails, both sides must be empty in the same cells.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "analysis/mstb.h"
#include "analysis/poly.h"
#include "analysis/polynomial_value.h"
#include "bar_series.h"

namespace zorvik {
namespace {

// The end point the general fit gives for bar s: POLY over the 145 closes
// ending at s, evaluated at x = 145.
std::optional<double> generalEndPoint(const BarTable& bars, int s, int degree) {
    // Span 144 ending at s covers the 145 rows s−144..s; x = 145 is the newest row of that window,
    // where the POLY tests show a fit reproducing the last close.
    const auto c = POLY(bars, BarColumn::Close, 144, s, degree);
    // A failed fit or a failed evaluation both leave the cell empty.
    return c ? polynomialValue(*c, 145.0) : std::nullopt;
}

// Bit patterns, so that even the sign of a zero must match.
std::optional<std::uint64_t> bits(const std::optional<double>& value) {
    if (!value) {
        return std::nullopt;
    }
    // Comparing bit patterns makes −0.0 and 0.0 differ, which a double comparison would not.
    return std::bit_cast<std::uint64_t>(*value);
}

std::vector<std::optional<double>> closesOf(std::size_t count,
                                            const std::function<std::optional<double>(int)>& f) {
    std::vector<std::optional<double>> closes;
    // f is called once per row, for rows 0 through count−1 in order.
    for (int i = 0; i < static_cast<int>(count); ++i) {
        closes.push_back(f(i));
    }
    return closes;
}

TEST(MSTBFastPath, EqualsTheGeneralFitBitForBit) {
    struct Case {
        const char* name;
        std::vector<std::optional<double>> closes;
    };
    std::vector<Case> cases = {
        {"random walk 1", test::randomWalk(320, 1)},
        {"random walk 2", test::randomWalk(320, 2, 3000.0)},
        {"random walk 3", test::randomWalk(320, 3, 0.37)},
        {"constant", closesOf(320, [](int) { return 17.3; })},
        {"zeros", closesOf(320, [](int) { return 0.0; })},
        {"quartic",
         closesOf(320, [](int i) { return 5.0 + 0.01 * i - 1e-4 * i * i + 2e-9 * i * i * i * i; })},
        {"quintic", closesOf(320, [](int i) { return 1e-10 * std::pow(i - 160.0, 5) + 30.0; })},
        {"empty cells", closesOf(320,
                                 [](int i) -> std::optional<double> {
                                     // Every seventh close from row 3 on is empty, and so is each
                                     // row from 201 to 214.
                                     if (i % 7 == 3 || (i > 200 && i < 215)) {
                                         return std::nullopt;
                                     }
                                     return 10.0 + std::sin(i * 0.1);
                                 })},
        {"huge", closesOf(320, [](int i) { return 1e290 * (1.0 + 0.001 * i); })},
        {"overflowing", closesOf(320, [](int i) { return i == 50 ? 1e300 : 20.0; })},
        {"tiny", closesOf(320, [](int i) { return 1e-300 * (1.0 + std::cos(i)); })},
        {"alternating sign", closesOf(320, [](int i) { return (i % 2 ? -1.0 : 1.0) * (i + 0.5); })},
    };
    for (const Case& c : cases) {
        const BarTable bars = test::barsFromCloses(c.closes);
        // With 320 bars and 319 shown, MSTB gives 320 rows and row r is bar r.
        const TrendTable table = MSTB(bars, 319);
        int compared = 0;
        for (int s = 0; s < 320; ++s) {
            const TrendRow& row = table.rows[s];
            // Fits exist only from bar 145, leaving 175 bars (145..319) with two cells each.
            const std::optional<double> secondary = s > 144 ? generalEndPoint(bars, s, 5) : std::nullopt;
            const std::optional<double> main = s > 144 ? generalEndPoint(bars, s, 4) : std::nullopt;
            EXPECT_EQ(bits(row.secondaryTrend), bits(secondary)) << c.name << ", bar " << s;
            EXPECT_EQ(bits(row.mainTrend), bits(main)) << c.name << ", bar " << s;
            // Counts the expected cells that hold a value; 2 × 175 = 350 when no fit fails.
            compared += secondary.has_value() + main.has_value();
        }
        // Guards against a case that silently compares only empty cells.
        if (std::string_view(c.name) != "overflowing") {
            EXPECT_EQ(compared, 2 * 175) << c.name;
        } else {
            EXPECT_GT(compared, 0) << c.name;
            EXPECT_LT(compared, 2 * 175) << c.name;
        }
    }
}

}  // namespace
}  // namespace zorvik
