// The watchlist's quotes: reading one reply of 60 codes as the program does
// (GBK decoded, then read), and one redraw of the watchlist panel holding 200
// records, with the quote columns (the wide panel, 7100 twips) and as
// plain (3255 twips), 1000 px high, at scale 1 and 2.
#include <benchmark/benchmark.h>

#include <QImage>
#include <map>
#include <string>
#include <vector>

#include "market/fetcher.h"
#include "qt/qt_surface.h"
#include "qt_bench_main.h"
#include "quotes/quote_reader.h"
#include "storage/text_codec.h"
#include "watchlist/watchlist_panel.h"

namespace zorvik {
namespace {

// Builds `count` codes counting up from sh600000, so a count of 3 gives sh600000, sh600001 and
// sh600002.
std::vector<std::string> symbols(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back("sh" + std::to_string(600000 + i));
    return out;
}

// A reply as the service sends it: GBK, one line of 50 fields per code.
std::string replyBytes(const std::vector<std::string>& asked) {
    std::string text;
    for (std::size_t i = 0; i < asked.size(); ++i) {
        // Every field not set below stays "0", so each line always has exactly 50 fields.
        std::vector<std::string> f(50, "0");
        f[0] = "1";
        f[1] = "股票" + std::to_string(i);
        // Field 2 holds the code without its two-letter market prefix, e.g. "600000" for sh600000.
        f[2] = asked[i].substr(2);
        // The field 3 value cycles over seven values with the code's position, 10.52 up to 16.52,
        // so the codes do not all read the same.
        f[3] = std::to_string(10 + i % 7) + ".52";
        f[4] = "10.41";
        f[5] = "10.43";
        f[6] = "364231";
        f[30] = "20261211150003";
        f[31] = "0.11";
        f[32] = "1.06";
        f[33] = "10.58";
        f[34] = "10.40";
        f[37] = "38205.17";
        std::string line = "v_" + asked[i] + "=\"";
        // The fields are joined by "~" with none before the first, giving "1~股票0~600000~…" inside
        // the quotes.
        for (std::size_t k = 0; k < f.size(); ++k) line += (k ? "~" : "") + f[k];
        text += line + "\";\n";
    }
    return utf8ToGbk(text);
}

// The decode sits inside the timed loop, so each iteration measures the GBK decoding and the
// reading together, with the reply's byte count reported beside them.
void readQuoteReply(benchmark::State& state) {
    const std::vector<std::string> asked = symbols(static_cast<int>(state.range(0)));
    const std::string bytes = replyBytes(asked);
    for (auto _ : state) {
        const QuoteReply reply = readQuotes(DecodeText(bytes, Charset::Gb2312), asked);
        benchmark::DoNotOptimize(reply.quotes.size());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(readQuoteReply)->Arg(60)->Unit(benchmark::kMillisecond);

struct Listed {
    Watchlist list;
    std::map<std::string, QuoteShown> quotes;
};

// The quotes are read once from a decoded reply and keyed by their symbol, while each record keeps
// the code without its prefix, the same name and the full symbol for the lookup.
Listed listed(int records) {
    Listed out;
    std::vector<WatchRecord> records_;
    const std::vector<std::string> asked = symbols(records);
    const QuoteReply reply = readQuotes(gbkToUtf8(replyBytes(asked)), asked);
    for (const Quote& quote : reply.quotes) out.quotes[quote.symbol] = QuoteShown{quote, false, 1};
    for (const std::string& symbol : asked) records_.push_back({symbol.substr(2), "股票", symbol});
    out.list = Watchlist(records_);
    return out;
}

// Each iteration redraws the whole list into the same surface and asks for its image, so the
// finished picture is part of the measured work.
void redrawWatchlistWithQuotes(benchmark::State& state) {
    const Listed data = listed(static_cast<int>(state.range(0)));
    const double scale = static_cast<double>(state.range(1));
    QtSurface surface(QSize(473, 1000), 96, scale);
    // The lookup gives null for a symbol with no quote; it holds `data` by reference, which
    // outlives the loop.
    const WatchlistQuotes quotes{[&](const std::string& symbol) -> const QuoteShown* {
                                     const auto found = data.quotes.find(symbol);
                                     return found == data.quotes.end() ? nullptr : &found->second;
                                 },
                                 {}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(drawWatchlistWithQuotes(surface, data.list, 0, quotes).rows.size());
        benchmark::DoNotOptimize(surface.image().cacheKey());
    }
}
BENCHMARK(redrawWatchlistWithQuotes)->Args({200, 1})->Args({200, 2})->Unit(benchmark::kMillisecond);

// The same records drawn without quotes into the narrower 217 px surface, at the scale given by
// the second argument.
void redrawWatchlistPlain(benchmark::State& state) {
    const Listed data = listed(static_cast<int>(state.range(0)));
    QtSurface surface(QSize(217, 1000), 96, static_cast<double>(state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(DRAW_MY(surface, data.list, 0).rows.size());
        benchmark::DoNotOptimize(surface.image().cacheKey());
    }
}
BENCHMARK(redrawWatchlistPlain)->Args({200, 1})->Args({200, 2})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvik

ZORVIK_QT_BENCHMARK_MAIN()
