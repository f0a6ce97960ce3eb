// Per-keystroke cost of the keyboard wizard over the bundled directory:
// the search alone, and the search plus the list entries the window shows.
#include <benchmark/benchmark.h>

#include <string>

#include "lookup/code_directory.h"
#include "lookup/embedded_directory.h"
#include "lookup/wizard.h"

namespace {

// Parsed once per process through a function-local static, so every benchmark shares one directory
// and no timed loop pays for parsing it.
const zorvik::CodeDirectory& directory() {
    static const zorvik::CodeDirectory parsed = zorvik::parseDirectoryFile(zorvik_embedded_directory());
    return parsed;
}

// Times searchDirectory alone on a ready key. The match count is found by one more search after
// the loop, so that search stays out of the timing.
void searchOnly(benchmark::State& state, const std::string& key) {
    const zorvik::CodeDirectory& records = directory();
    for (auto _ : state) {
        auto matches = zorvik::searchDirectory(records, key);
        benchmark::DoNotOptimize(matches.data());
    }
    state.counters["records"] = static_cast<double>(records.size());
    state.counters["matches"] = static_cast<double>(zorvik::searchDirectory(records, key).size());
}

// Times a whole keystroke: the typed text goes through wizardKey, then a WizardList is built over
// the directory with its entries.
void keystroke(benchmark::State& state, const std::string& typed) {
    const zorvik::CodeDirectory& records = directory();
    for (auto _ : state) {
        zorvik::WizardList list(records, zorvik::wizardKey(typed));
        benchmark::DoNotOptimize(list.entries().data());
    }
}

}  // namespace

BENCHMARK_CAPTURE(searchOnly, key_6, std::string("6"));
BENCHMARK_CAPTURE(searchOnly, key_60, std::string("60"));
BENCHMARK_CAPTURE(searchOnly, key_600519, std::string("600519"));
BENCHMARK_CAPTURE(searchOnly, key_S, std::string("S"));
BENCHMARK_CAPTURE(searchOnly, key_PA, std::string("PA"));
BENCHMARK_CAPTURE(keystroke, key_6, std::string("6"));
BENCHMARK_CAPTURE(keystroke, key_60, std::string("60"));
BENCHMARK_CAPTURE(keystroke, key_600519, std::string("600519"));
// The keystroke cases type lower-case letters and let wizardKey make the key, while the searchOnly
// cases hand upper-case keys to searchDirectory directly.
BENCHMARK_CAPTURE(keystroke, key_S, std::string("s"));
BENCHMARK_CAPTURE(keystroke, key_PA, std::string("pa"));

BENCHMARK_MAIN();
