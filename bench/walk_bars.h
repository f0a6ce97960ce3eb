#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "market/bar_table.h"

namespace zorvik {

/// Bars on a random walk, a bar a day from 2020 on, prices to 3 decimals:
/// the evaluation does not look at the dates, the store only needs them
/// rising, and a trend alert takes every one of them as completed.
inline BarTable randomWalkBars(unsigned seed, int count) {
    using namespace std::chrono;
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> step(-0.02, 0.02);
    auto round3 = [](double price) { return std::round(price * 1000.0) / 1000.0; };
    BarTable table;
    double price = 5.0 + seed % 95;
    for (int i = 0; i < count; ++i) {
        const year_month_day date{sys_days{2020y / January / 1} + days{i}};
        const double next = price * (1.0 + step(engine));
        table.rows.push_back(
            Bar{DateTime{static_cast<int>(date.year()), static_cast<int>(unsigned(date.month())),
                         static_cast<int>(unsigned(date.day()))},
                round3(price), round3(std::max(price, next) * 1.01), round3(std::min(price, next) * 0.99),
                round3(next), 1e6 + i});
        price = next;
    }
    return table;
}

}  // namespace zorvik
