// Makes a bar store as a whole-market scan leaves it, for the start-up and
// command-line figures of scripts/bench.sh: every security of the code
// directory at the three periods of the first view (30 and 60 minutes, day),
// 320 synthetic bars each, through the store's own merge.
//   make_bench_store <directory file> <store file> [securities]
// The optional count takes the first securities of the directory only
// (a small store); sh000001, the first view's security, is always stored.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "barstore/bar_store.h"
#include "lookup/code_directory.h"
#include "market/current_security.h"
#include "storage/atomic_file.h"

namespace {

using namespace zorvik;

// Bars on a random walk, one per period step from 2025-01-02 on; minute bars
// step by their minutes within four trading hours a day.
BarTable syntheticBars(std::mt19937& engine, BarPeriod period, int count) {
    std::normal_distribution<double> step(0.0, 0.01);
    const int minutes = period == BarPeriod::Minutes30 ? 30 : period == BarPeriod::Minutes60 ? 60 : 0;
    BarTable table;
    double close = 10.0 + engine() % 1000 / 10.0;
    using namespace std::chrono;
    for (int i = 0; i < count; ++i) {
        const int perDay = minutes ? 240 / minutes : 1;
        const year_month_day day{sys_days{2025y / January / 2} + days{i / perDay}};
        const int minuteOfDay = minutes ? 9 * 60 + 30 + (i % perDay + 1) * minutes : 0;
        const double open = close;
        close = open * (1.0 + step(engine));
        table.rows.push_back(
            Bar{DateTime{static_cast<int>(day.year()), static_cast<int>(unsigned(day.month())),
                         static_cast<int>(unsigned(day.day())), minuteOfDay / 60, minuteOfDay % 60, 0},
                open, std::max(open, close) * 1.005, std::min(open, close) * 0.995, close,
                1e5 + engine() % 100000});
    }
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_bench_store <directory file> <store file> [securities]\n");
        return 2;
    }
    const auto directoryBytes = readWholeFile(argv[1]);
    if (!directoryBytes) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<std::string> symbols{"sh000001"};
    for (const CodeRecord& record : parseDirectoryFile(*directoryBytes))
        symbols.push_back(MarketSymbol(record.code));
    if (argc > 3) symbols.resize(std::min<std::size_t>(symbols.size(), std::strtoul(argv[3], nullptr, 10)));

    StoreOpening opening = BarStore::open(argv[2]);
    if (!opening.store) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[2], opening.reason.c_str());
        return 1;
    }
    std::mt19937 engine(20261213);
    const auto refreshed = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    for (const std::string& symbol : symbols) {
        for (BarPeriod period : {BarPeriod::Minutes30, BarPeriod::Minutes60, BarPeriod::Day}) {
            const MergeResult merged =
                opening.store->merge(symbol, period, syntheticBars(engine, period, 320), refreshed);
            if (merged.outcome != MergeOutcome::Stored) {
                std::fprintf(stderr, "cannot store %s: %s\n", symbol.c_str(), merged.reason.c_str());
                return 1;
            }
        }
    }
    std::printf("%zu securities, %zu series\n", symbols.size(), symbols.size() * 3);
    return 0;
}
