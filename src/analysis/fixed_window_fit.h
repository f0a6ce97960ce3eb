#pragma once

#include <array>
#include <optional>
#include <vector>

namespace zorvik::detail {

/// The degree-5 and degree-4 least-squares fits over 145 values placed at
/// x = 1 .. 145, evaluated at x = 145. The abscissae never change, so the
/// normal matrices, their elimination multipliers and the eliminated upper
/// triangles are computed once, by the same code and in the same order as the
/// general fit; a fit then only forms the right-hand side and replays the
/// elimination and back substitution on it. The results equal, bit for bit,
/// POLY followed by polynomialValue at 145.
class FixedWindowFit {
public:
    static constexpr int kPoints = 145;

    /// The one instance, built on first use.
    static const FixedWindowFit& instance();

    struct EndPoints {
        std::optional<double> secondary;  ///< degree 5 at x = 145
        std::optional<double> main;       ///< degree 4 at x = 145
    };

    /// `y` points at kPoints values, oldest first (x = 1 first). Does not allocate.
    EndPoints endPoints(const double* y) const;

private:
    static constexpr int kMaxUnknowns = 6;

    struct Factored {
        bool usable = false;
        int unknowns = 0;
        std::array<double, kMaxUnknowns*(kMaxUnknowns - 1) / 2> multipliers{};
        std::array<std::array<double, kMaxUnknowns>, kMaxUnknowns> upper{};
    };

    FixedWindowFit();
    static Factored factor(const std::vector<double>& x, int degree);
    static std::optional<double> endPoint(const Factored& factored,
                                          const std::array<double, kMaxUnknowns>& b);

    std::array<std::array<double, kMaxUnknowns>, kPoints> m_powers{};  ///< m_powers[k][p] = (k + 1)^p
    Factored m_degree5;
    Factored m_degree4;
};

}  // namespace zorvik::detail
