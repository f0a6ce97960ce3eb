// The upgrade of a whole-market store written by the first release (schema
// 1: no listing of its series) to this program's schema: what the first
// merge after the first view pays once. The store holds what a whole-market
// scan leaves: 5,500 securities at 30 and 60 minutes and day, 320 bars each.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "barstore/bar_store.h"
#include "barstore/store_schema.h"
#include "scratch_folder.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

constexpr int kSecurities = 5500;
constexpr int kBars = 320;
const char* const kPeriods[] = {"30m", "60m", "day"};

// A schema-1 store of the whole market: the schema's first step, then rows.
void writeVersion1Store(const fs::path& path) {
    SQLite::Database db(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("PRAGMA journal_mode = WAL");
    upgradeStoreSchema(db, 1);
    SQLite::Transaction transaction(db);
    SQLite::Statement series(db, "INSERT INTO series VALUES (?, ?, ?, 1765432100)");
    SQLite::Statement bar(db, "INSERT INTO bars VALUES (?, ?, ?, ?, ?, ?, ?)");
    int id = 0;
    for (int s = 0; s < kSecurities; ++s) {
        for (const char* period : kPeriods) {
            series.bind(1, ++id);
            series.bind(2, "sh6" + std::to_string(10000 + s));
            series.bind(3, period);
            series.exec();
            series.reset();
            for (int b = 0; b < kBars; ++b) {
                const double price = 10.0 + 0.01 * ((s * 7 + b) % 300);
                bar.bind(1, id);
                // 2025-01-02, one bar a minute from midnight.
                bar.bind(2, static_cast<std::int64_t>(20250102000000) + (b / 60) * 10000 + (b % 60) * 100);
                bar.bind(3, price);
                bar.bind(4, price + 0.2);
                bar.bind(5, price - 0.2);
                bar.bind(6, price + 0.1);
                bar.bind(7, 1e5 + b);
                bar.exec();
                bar.reset();
            }
        }
    }
    transaction.commit();
}

// The schema-1 store, written once per process: each repetition upgrades a copy.
const fs::path& version1Store(const ScratchFolder& folder) {
    static const fs::path original = [&folder] {
        const fs::path path = folder.store().parent_path() / "version1.db";
        writeVersion1Store(path);
        return path;
    }();
    return original;
}

void BM_UpgradeWholeMarketFromVersion1(benchmark::State& state) {
    static const ScratchFolder folder;
    const fs::path& original = version1Store(folder);
    const fs::path path = folder.store();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(path);
        fs::remove(path.string() + "-wal");
        fs::remove(path.string() + "-shm");
        fs::copy_file(original, path);
        state.ResumeTiming();
        StoreOpening opening = BarStore::open(path);
        if (!opening.store) state.SkipWithError(opening.reason.c_str());
    }
    state.counters["file_MiB"] = static_cast<double>(fs::file_size(original)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_UpgradeWholeMarketFromVersion1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvik

BENCHMARK_MAIN();
