/*
 * Gives the benchmarks the same daily price history on every run: historyBars first collects the
 * weekday dates counting back from the end date, then builds bars oldest first.
 */
#pragma once

#include <chrono>
#include <cmath>
#include <random>

#include "market/bar_table.h"

namespace zorvik {

/// `count` day bars on consecutive weekdays ending on Friday 2026-12-11, a
/// seeded random walk near `level`: the same bars on every run.
inline BarTable historyBars(int count, unsigned seed, double level = 30.0) {
    using namespace std::chrono;
    std::mt19937 engine(seed);
    std::normal_distribution<double> step(0.0, 0.015);
    std::vector<sys_days> daysBack;
    // Steps back one calendar day at a time, keeping only weekdays, until count dates are held; a
    // count of zero or less gives an empty table.
    for (sys_days d = sys_days{2026y / December / 11}; static_cast<int>(daysBack.size()) < count;
         d -= days{1}) {
        const weekday wd{d};
        if (wd != Saturday && wd != Sunday) daysBack.push_back(d);
    }
    BarTable bars;
    double close = level;
    // Walks the dates in reverse so the rows come out oldest first, and each bar opens at the
    // previous bar's close.
    for (auto d = daysBack.rbegin(); d != daysBack.rend(); ++d) {
        const year_month_day ymd{*d};
        const double open = close;
        // Multiplies by the exponential of a normal step and rounds to three decimals, so prices
        // stay positive.
        close = std::round(open * std::exp(step(engine)) * 1000.0) / 1000.0;
        bars.rows.push_back(
            Bar{DateTime{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                         static_cast<int>(static_cast<unsigned>(ymd.day()))},
                open, std::max(open, close) + 0.1, std::min(open, close) - 0.1, close,
                1.0e5 + static_cast<double>(engine() % 100000)});
    }
    return bars;
}

}  // namespace zorvik
