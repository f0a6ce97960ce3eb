#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "market/bar_table.h"

namespace zorvik::test {

/// Bars with the given closes (an empty close stays empty); open = close,
/// high = close + 1, low = close − 1 for positive lows (or 0.5 when close < 2),
/// volume = 1000 + row, date = Jan 1 of year 1000 + row.
inline BarTable barsFromCloses(const std::vector<std::optional<double>>& closes) {
    BarTable table;
    for (std::size_t i = 0; i < closes.size(); ++i) {
        Bar bar;
        bar.date = DateTime{1000 + static_cast<int>(i), 1, 1};
        bar.close = closes[i];
        bar.open = closes[i];
        const double close = closes[i].value_or(0.0);
        bar.high = close + 1.0;
        bar.low = close >= 2.0 ? close - 1.0 : 0.5;
        bar.volume = 1000.0 + static_cast<double>(i);
        table.rows.push_back(bar);
    }
    return table;
}

/// A deterministic random walk of `count` closes starting at `start`, steps
/// uniform in ±2 % of the price.
inline std::vector<std::optional<double>> randomWalk(std::size_t count, std::uint32_t seed,
                                                     double start = 20.0) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> step(-0.02, 0.02);
    std::vector<std::optional<double>> closes;
    double price = start;
    for (std::size_t i = 0; i < count; ++i) {
        closes.push_back(price);
        price *= 1.0 + step(engine);
    }
    return closes;
}

}  // namespace zorvik::test
