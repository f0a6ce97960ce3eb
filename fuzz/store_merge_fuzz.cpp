// The store's merge rules against a plain model of them: random sequences of
// newest replies, lagging replies, re-based replies and pages of older bars
// go to a bar store and to an ordered map of bars, and after every step the
// stored bars, the outcome and the series' start must agree.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "barstore/bar_store.h"
#include "fuzz_checks.h"
#include "scratch_folder.h"

using namespace zorvik;

namespace {

DateTime dateOfDay(int day) {
    using namespace std::chrono;
    const year_month_day date{sys_days{2000y / January / 1} + days{day}};
    return DateTime{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                    static_cast<int>(static_cast<unsigned>(date.day()))};
}

// A bar of `day` on price basis `base`; `tweak` changes its close, as a bar
// still forming or a corrected one does.
Bar barOf(int day, int base, bool tweak, bool noVolume) {
    const double open = 10.0 + 7.0 * base + 0.25 * day;
    Bar bar{dateOfDay(day), open, open + 1.5, open - 0.5, open + 0.75 + (tweak ? 0.125 : 0.0), 1000.0 + day};
    if (noVolume) bar.volume.reset();
    return bar;
}

bool sameCell(const std::optional<double>& a, const std::optional<double>& b) {
    return a.has_value() == b.has_value() &&
           (!a || std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b));
}

bool sameBar(const Bar& a, const Bar& b) {
    return a.date == b.date && sameCell(a.open, b.open) && sameCell(a.high, b.high) &&
           sameCell(a.low, b.low) && sameCell(a.close, b.close) && sameCell(a.volume, b.volume);
}

MergeResult outcomeOf(MergeOutcome outcome, bool changed) {
    MergeResult result;
    result.outcome = outcome;
    result.changed = changed;
    return result;
}

// The rules, written apart from the store: bars by day number.
struct Model {
    std::map<int, Bar> bars;
    std::optional<int> start;  // the oldest bar's day when a page found nothing older

    bool sound(const std::map<int, Bar>& reply) const {
        for (const auto& [day, bar] : reply)
            if (!(*bar.low > 0.0)) return false;
        return !reply.empty();
    }

    // The outcome, and whether the stored bars changed.
    MergeResult merge(const std::map<int, Bar>& reply) {
        if (!sound(reply)) return outcomeOf(MergeOutcome::Unsound, false);
        if (!bars.empty() && bars.rbegin()->first > reply.rbegin()->first)
            return outcomeOf(MergeOutcome::OlderThanStored, false);  // lagging
        const int oldest = reply.begin()->first;
        const auto first = bars.lower_bound(oldest);
        const bool hasOlder = first != bars.begin();
        const bool sameBase = first != bars.end() && sameBar(first->second, reply.begin()->second);
        const std::map<int, Bar> before = bars;
        if (hasOlder && !sameBase) {
            bars.clear();
        } else {
            bars.erase(first, bars.end());
        }
        for (const auto& entry : reply) bars.insert(entry);
        return outcomeOf(MergeOutcome::Stored, !sameTables(before, bars));
    }

    // A page asked up to `askedEnd`, back to the market's first year when `fromMarketStart`.
    BackfillOutcome mergeOlder(const std::map<int, Bar>& page, int askedEnd, bool fromMarketStart,
                               int& added) {
        added = 0;
        if (!page.empty() && !sound(page)) return BackfillOutcome::Unsound;
        if (bars.empty() || askedEnd != bars.begin()->first) return BackfillOutcome::NoJoint;
        const int oldest = bars.begin()->first;
        if (!page.empty()) {
            const int joint = page.rbegin()->first;
            if (joint != oldest)
                return joint > oldest ? BackfillOutcome::PastJoint : BackfillOutcome::NoJoint;
            if (!sameBar(bars.begin()->second, page.rbegin()->second)) return BackfillOutcome::Rebased;
            for (const auto& [day, bar] : page) {
                if (day >= oldest) break;
                bars.emplace(day, bar);
                ++added;
            }
            if (added > 0) return BackfillOutcome::Joined;
        }
        if (!fromMarketStart) return BackfillOutcome::NothingOlder;
        start = oldest;
        return BackfillOutcome::SeriesStart;
    }

    bool reachesStart() const { return !bars.empty() && start == bars.begin()->first; }

    static bool sameTables(const std::map<int, Bar>& a, const std::map<int, Bar>& b) {
        if (a.size() != b.size()) return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i->first != j->first || !sameBar(i->second, j->second)) return false;
        return true;
    }
};

BarTable tableOf(const std::map<int, Bar>& bars) {
    BarTable table;
    for (const auto& entry : bars) table.rows.push_back(entry.second);
    return table;
}

void requireSameAsModel(BarStore& store, const std::string& symbol, const Model& model) {
    const auto stored = store.exportBars(symbol, BarPeriod::Day);
    fuzz::require(stored.has_value(), "the store reads back");
    fuzz::require(stored->rows.size() == model.bars.size(), "as many bars stored as the rules keep");
    auto expected = model.bars.begin();
    for (const Bar& bar : stored->rows) {
        fuzz::require(sameBar(bar, expected->second), "every stored bar is the one the rules keep");
        ++expected;
    }
    fuzz::require(store.reachesSeriesStart(symbol, BarPeriod::Day) == model.reachesStart(),
                  "the series' start agrees");
    const auto listed = store.summary();
    fuzz::require(listed.has_value(), "the store lists its series");
    const auto entry = std::find_if(listed->begin(), listed->end(),
                                    [&](const SeriesSummary& series) { return series.symbol == symbol; });
    fuzz::require((entry != listed->end()) == !model.bars.empty(), "a series is listed when it holds bars");
    if (entry == listed->end()) return;
    fuzz::require(entry->bars == static_cast<int>(model.bars.size()), "the listed count is the bars kept");
    fuzz::require(entry->oldest == *model.bars.begin()->second.date &&
                      entry->newest == *model.bars.rbegin()->second.date,
                  "the listed oldest and newest dates are those of the bars kept");
}

// One store for many inputs, each on a series of its own; made anew now and
// then so the file stays small.
BarStore& storeFor(std::string& symbol) {
    static const fuzz::ScratchFolder folder;
    static std::unique_ptr<BarStore> store;
    static int runs = 0;
    if (runs % 500 == 0) {
        store.reset();
        std::error_code error;
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(folder.path() / (std::string("bars.db") + suffix), error);
        store = BarStore::open(folder.path() / "bars.db").store;
        fuzz::require(store != nullptr, "the scratch store opens");
    }
    symbol = "sh" + std::to_string(100000 + runs % 500);
    ++runs;
    return *store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::string symbol;
    BarStore& store = storeFor(symbol);
    Model model;
    int base = 0;
    for (int step = 0; step < 24 && input.remaining_bytes() > 0; ++step) {
        const int kind = input.ConsumeIntegralInRange(0, 3);
        const bool empty = model.bars.empty();
        const int newest = empty ? 0 : model.bars.rbegin()->first;
        const int oldest = empty ? 0 : model.bars.begin()->first;
        int from = 0;
        int count = input.ConsumeIntegralInRange(0, 14);
        int basis = base;
        int askedEnd = oldest;
        bool fromMarketStart = false;
        if (kind == 0 || kind == 2) {
            // Newest replies end near the newest stored bar, most beyond it;
            // a re-based one comes on a new price basis.
            if (kind == 2) basis = ++base;
            count = std::max(count, 1);
            from = empty ? input.ConsumeIntegralInRange(200, 400)
                         : newest - input.ConsumeIntegralInRange(-3, 12);
        } else if (kind == 1) {
            // A lagging reply ends before the newest stored bar.
            count = std::max(count, 1);
            from = newest - count - input.ConsumeIntegralInRange(0, 6);
        } else {
            // A page ends at or near the oldest stored bar, on the current
            // basis or the one before.
            const int end = oldest + input.ConsumeIntegralInRange(-2, 3);
            from = end - count + 1;
            if (input.ConsumeBool()) basis = base - 1;
            // Mostly asked up to the oldest stored bar, now and then up to the page's end.
            if (input.ConsumeIntegralInRange(0, 3) == 0) askedEnd = end;
            fromMarketStart = input.ConsumeBool();
        }
        const int tweaked = input.ConsumeIntegralInRange(-1, 14);
        const int noVolume = input.ConsumeIntegralInRange(-1, 14);
        const int zeroLow = input.ConsumeIntegralInRange(-8, 14);
        std::map<int, Bar> reply;
        for (int i = 0; i < count; ++i) {
            if (from + i < 0) continue;
            Bar bar = barOf(from + i, basis, i == tweaked, i == noVolume);
            if (i == zeroLow) bar.low = 0.0;
            reply.emplace(from + i, bar);
        }

        if (kind == 3) {
            int added = 0;
            const BackfillOutcome expected = model.mergeOlder(reply, askedEnd, fromMarketStart, added);
            const OlderPageRange asked{fromMarketStart ? DateTime{1990, 1, 1} : dateOfDay(askedEnd - 365),
                                       dateOfDay(askedEnd)};
            const BackfillResult result = store.mergeOlder(symbol, BarPeriod::Day, tableOf(reply), asked);
            fuzz::require(result.outcome == expected, "the page's outcome is the rules'");
            fuzz::require(result.added == added, "as many older bars added as the rules add");
        } else {
            const MergeResult expected = model.merge(reply);
            const MergeResult result = store.merge(symbol, BarPeriod::Day, tableOf(reply),
                                                   std::chrono::sys_seconds{std::chrono::seconds{step}});
            fuzz::require(result.outcome == expected.outcome,
                          "a sound reply is stored, a lagging one left out, an unsound one refused");
            fuzz::require(result.changed == expected.changed,
                          "the reply changed the bars exactly when the rules say");
        }
        requireSameAsModel(store, symbol, model);
    }
    return 0;
}
