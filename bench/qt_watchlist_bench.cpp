// The watchlist at start: reading a my.txt of one record and of a whole
// market's 5000, and one redraw of the panel (220 x 560 px) with each.
#include <benchmark/benchmark.h>

#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "qt/qt_surface.h"
#include "qt_bench_main.h"
#include "storage/atomic_file.h"
#include "storage/text_codec.h"
#include "watchlist/watchlist_line.h"
#include "watchlist/watchlist_panel.h"

namespace zorvik {
namespace {

// Codes count up from 600000 with the "sh" symbol, while the names cycle through only 100 values,
// "股票0" to "股票99".
Watchlist marketList(int records) {
    std::vector<WatchRecord> list;
    for (int i = 0; i < records; ++i) {
        const std::string code = std::to_string(600000 + i);
        list.push_back({code, "股票" + std::to_string(i % 100), "sh" + code});
    }
    return Watchlist(list);
}

void loadWatchlist(benchmark::State& state) {
    const auto records = static_cast<int>(state.range(0));
    // The record count is in the file name, so the 1 and 5000 runs each write and remove their own
    // file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("zorvik-bench-my-" + std::to_string(records) + ".txt");
    // The file is written once before timing, as GBK with a CRLF after the formatted records, so
    // the loop measures only the reading.
    writeFileAtomically(file, utf8ToGbk(formatWatchlistLine(marketList(records).records())) + "\r\n");
    Watchlist list;
    for (auto _ : state) {
        // Each iteration reads the same file again into the one list.
        list.MYGU(file);
        benchmark::DoNotOptimize(list.size());
    }
    std::filesystem::remove(file);
}
BENCHMARK(loadWatchlist)->Arg(1)->Arg(5000)->Unit(benchmark::kMillisecond);

void redrawWatchlist(benchmark::State& state) {
    const Watchlist list = marketList(static_cast<int>(state.range(0)));
    QtSurface surface(QSize(220, 560), 96, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DRAW_MY(surface, list, 0).rows.size());
        benchmark::DoNotOptimize(surface.image().cacheKey());
    }
}
BENCHMARK(redrawWatchlist)->Arg(1)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvik

ZORVIK_QT_BENCHMARK_MAIN()
