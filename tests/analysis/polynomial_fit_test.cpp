/*
 * Tests the fitting chain from the solver up. SolveLinearSystem uses elimination without row
 * exchange and gives nothing rather than inf or NaN. PolynomialRegression gives least-squares
 * coefficients, lowest power first. POLY fits a window of a bar column, counting empty and outside
 * cells as zero. polynomialValue evaluates coefficients at a point. straightforwardFit provides a
 * reference that the library's regression must match to a relative 1e-9.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

#include "analysis/poly.h"
#include "analysis/polynomial_regression.h"
#include "analysis/polynomial_value.h"
#include "analysis/solve_linear_system.h"
#include "bar_series.h"

namespace zorvik {
namespace {

using Matrix = std::vector<std::vector<double>>;

std::vector<double> abscissae(std::size_t n) {
    std::vector<double> x(n);
    // x runs 1, 2, .., n, the same abscissae POLY uses for its window.
    std::iota(x.begin(), x.end(), 1.0);
    return x;
}

// Normal equations and unpivoted elimination written out directly, with
// std::pow and fresh vectors, to check the library's implementation against.
std::vector<double> straightforwardFit(const std::vector<double>& x, const std::vector<double>& y,
                                       int degree) {
    const int m = degree + 1;
    // Augmented normal equations: entry (i, j) sums x^(i+j), and the last column sums x^i·y.
    Matrix aug(m, std::vector<double>(m + 1, 0.0));
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < m; ++j) {
            for (std::size_t k = 0; k < x.size(); ++k) {
                aug[i][j] += std::pow(x[k], j) * std::pow(x[k], i);
            }
        }
        for (std::size_t k = 0; k < x.size(); ++k) {
            aug[i][m] += std::pow(x[k], i) * y[k];
        }
    }
    // Forward elimination with no row exchanges, the same limit the solver tests show.
    for (int c = 0; c < m - 1; ++c) {
        for (int r = c + 1; r < m; ++r) {
            const double f = aug[r][c] / aug[c][c];
            for (int j = c; j <= m; ++j) {
                aug[r][j] -= f * aug[c][j];
            }
        }
    }
    std::vector<double> s(m);
    // Back substitution, from the highest-power unknown down to c0.
    for (int i = m - 1; i >= 0; --i) {
        s[i] = aug[i][m];
        for (int j = i + 1; j < m; ++j) {
            s[i] -= aug[i][j] * s[j];
        }
        s[i] /= aug[i][i];
    }
    return s;
}

TEST(SolveLinearSystem, SolvesWithoutPivoting) {
    // The system's solution is 2, 3, −1; for example, the first row gives 2·2 + 3 − (−1) = 8.
    const Matrix a = {{2, 1, -1}, {-3, -1, 2}, {-2, 1, 2}};
    const auto s = SolveLinearSystem(a, {8, -11, -3});
    ASSERT_TRUE(s);
    ASSERT_EQ(s->size(), 3u);
    EXPECT_NEAR((*s)[0], 2.0, 1e-12);
    EXPECT_NEAR((*s)[1], 3.0, 1e-12);
    EXPECT_NEAR((*s)[2], -1.0, 1e-12);
}

TEST(SolveLinearSystem, GivesNothingInsteadOfFailing) {
    struct Case {
        const char* name;
        Matrix a;
        std::vector<double> b;
    };
    // Each case must yield an empty result. Exact failures cover zero pivots and a singular
    // matrix; numeric ones cover 1e300 / 1e-300 overflowing in the elimination and infinite input;
    // shape ones cover b shorter than the matrix and a ragged row.
    const Case cases[] = {
        // Regular, but the first pivot is zero and rows are never exchanged.
        {"zero first pivot", {{0, 1}, {1, 0}}, {1, 1}},
        {"singular", {{1, 2}, {2, 4}}, {3, 6}},
        {"zero last pivot", {{1, 0}, {0, 0}}, {1, 1}},
        {"overflow in elimination", {{1e-300, 1}, {1e300, 1}}, {1, 1}},
        {"infinite input", {{INFINITY, 0}, {0, 1}}, {1, 1}},
        {"b too short", {{1, 0}, {0, 1}}, {1}},
        {"ragged matrix", {{1, 0}, {0}}, {1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(SolveLinearSystem(c.a, c.b)) << c.name;
    }
}

TEST(PolynomialRegression, LowDegreesGiveMeanAndLeastSquaresLine) {
    const std::vector<double> x = {1, 2, 3, 4, 5};
    const std::vector<double> y = {2, 3, 7, 4, 9};

    // Degree 0 gives the mean, 25 / 5 = 5.
    const auto mean = PolynomialRegression(x, y, 0);
    ASSERT_TRUE(mean);
    ASSERT_EQ(mean->size(), 1u);
    EXPECT_DOUBLE_EQ((*mean)[0], 5.0);

    // Slope Sxy/Sxx = 15/10, intercept 5 − 1.5·3.
    const auto line = PolynomialRegression(x, y, 1);
    ASSERT_TRUE(line);
    ASSERT_EQ(line->size(), 2u);
    EXPECT_NEAR((*line)[1], 1.5, 1e-12);
    EXPECT_NEAR((*line)[0], 0.5, 1e-12);
}

// Rejected: a negative degree, 4 unknowns from 3 points, x and y of different lengths, no points,
// and x·x reaching 1e400.
TEST(PolynomialRegression, RejectsUnusableInput) {
    const std::vector<double> x = {1, 2, 3};
    const std::vector<double> y = {1, 2, 3};
    EXPECT_FALSE(PolynomialRegression(x, y, -1));
    EXPECT_FALSE(PolynomialRegression(x, y, 3));  // more unknowns than points
    EXPECT_FALSE(PolynomialRegression(x, {1, 2}, 1));
    EXPECT_FALSE(PolynomialRegression({}, {}, 0));
    EXPECT_FALSE(PolynomialRegression({1e200, 2e200}, {1, 2}, 1));  // x·x overflows
}

TEST(PolynomialRegression, AgreesWithStraightforwardImplementation) {
    const std::vector<double> x = abscissae(145);
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        std::vector<double> y;
        for (const auto& close : test::randomWalk(145, seed)) {
            y.push_back(*close);
        }
        // Degrees 4 and 5 are those MSTB's main and secondary trends use.
        for (int degree : {1, 2, 4, 5}) {
            const auto c = PolynomialRegression(x, y, degree);
            ASSERT_TRUE(c) << "seed " << seed << " degree " << degree;
            const std::vector<double> expected = straightforwardFit(x, y, degree);
            ASSERT_EQ(c->size(), expected.size());
            for (std::size_t p = 0; p < expected.size(); ++p) {
                // The tolerance is relative because the reference uses std::pow and its own
                // summation order.
                EXPECT_NEAR((*c)[p], expected[p], 1e-9 * std::abs(expected[p]))
                    << "seed " << seed << " degree " << degree << " c" << p;
            }
        }
    }
}

// A polynomial in the bar index i is one of the same degree in the window's x = i − 54, so a fit
// of degree 4 or 5 over rows 55..199 must reproduce the close at x = 145.
TEST(POLY, ReproducesPolynomialsOfDegreeUpToFourAtTheEndRow) {
    struct Case {
        const char* name;
        std::vector<double> coefficients;  // c0 .. cd in the bar index
    };
    const Case cases[] = {
        {"constant", {12.5}},
        {"line", {3.0, 0.05}},
        {"parabola", {40.0, -0.2, 0.001}},
        {"cubic", {10.0, 0.3, -0.002, 0.00001}},
        {"quartic", {15.0, 0.1, 0.001, -0.00002, 0.00000005}},
    };
    for (const Case& c : cases) {
        std::vector<std::optional<double>> closes;
        for (int i = 0; i < 200; ++i) {
            closes.push_back(*polynomialValue(c.coefficients, i));
        }
        const BarTable bars = test::barsFromCloses(closes);
        const double last = *closes[199];
        for (int degree : {4, 5}) {
            const auto fit = POLY(bars, BarColumn::Close, 144, 199, degree);
            ASSERT_TRUE(fit) << c.name << " degree " << degree;
            ASSERT_EQ(fit->size(), static_cast<std::size_t>(degree) + 1);
            const auto end = polynomialValue(*fit, 145.0);
            ASSERT_TRUE(end);
            EXPECT_NEAR(*end, last, 1e-10 * std::abs(last)) << c.name << " degree " << degree;
        }
    }
}

TEST(POLY, ConstantSeriesGivesTheConstantAndFlatHigherTerms) {
    const BarTable bars = test::barsFromCloses(std::vector<std::optional<double>>(145, 8.25));
    // Span 144 ending at row 144 covers exactly the table's 145 rows.
    const auto fit = POLY(bars, BarColumn::Close, 144, 144, 5);
    ASSERT_TRUE(fit);
    EXPECT_NEAR((*fit)[0], 8.25, 1e-9);
    // scale[p] = 145^p, the largest x^p in the window, so c_p·145^p bounds that term's share of
    // any fitted value.
    const double scale[] = {
        1, 145, 145.0 * 145, 145.0 * 145 * 145, 145.0 * 145 * 145 * 145, 145.0 * 145 * 145 * 145 * 145};
    for (std::size_t p = 1; p < fit->size(); ++p) {
        // Each higher term contributes almost nothing over the window.
        EXPECT_NEAR((*fit)[p] * scale[p], 0.0, 1e-8) << "c" << p;
    }
    EXPECT_NEAR(*polynomialValue(*fit, 145.0), 8.25, 1e-10);
}

TEST(POLY, EmptyCellsAndRowsOutsideTheTableCountAsZero) {
    std::vector<std::optional<double>> closes(10, 6.0);
    closes[9].reset();
    const BarTable bars = test::barsFromCloses(closes);
    // Rows −2 .. 9: two outside the table, one empty, nine of 6.0.
    const auto mean = POLY(bars, BarColumn::Close, 11, 9, 0);
    ASSERT_TRUE(mean);
    EXPECT_DOUBLE_EQ((*mean)[0], 54.0 / 12.0);
    EXPECT_FALSE(POLY(bars, BarColumn::Close, -1, 9, 0));
    // A negative span and a span over kMaxFitSpan both give nothing.
    EXPECT_FALSE(POLY(bars, BarColumn::Close, kMaxFitSpan + 1, 9, 0));
}

TEST(PolynomialValue, SumsTermsFromTheHighestPower) {
    EXPECT_EQ(polynomialValue(std::vector<double>{1, 2, 3}, 145.0), 3.0 * 145 * 145 + 2.0 * 145 + 1);
    EXPECT_EQ(polynomialValue(std::vector<double>{7}, 145.0), 7.0);
    // No coefficients give nothing, and 1e300·145^5 overflows, which also gives nothing.
    EXPECT_FALSE(polynomialValue(std::vector<double>{}, 145.0));
    EXPECT_FALSE(polynomialValue(std::vector<double>{0, 0, 0, 0, 0, 1e300}, 145.0));
}

}  // namespace
}  // namespace zorvik
