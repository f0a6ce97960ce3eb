/*
 * Implements the scan subcommand. Parsing fills a shared ScanRequest, and the targets come from
 * exactly one of a watchlist, a symbol list or the whole code directory. runScan spreads these
 * targets over workers built by workerFactory. Each worker owns its store connection and fetcher
 * but shares the rate limiter and the stop flag of ScanInterrupt, which also reaches runScan and
 * every bar source. The results are ranked and printed as CSV, and only then is the exit status
 * chosen, from whether the run was stopped and whether any security was evaluated.
 */
#include "scan_command.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "barstore/bar_store.h"
#include "cli_settings.h"
#include "lookup/code_directory.h"
#include "market/curl_fetcher.h"
#include "market/settings.h"
#include "scan/rate_limiter.h"
#include "scan/scan_bar_source.h"
#include "scan/scan_csv.h"
#include "scan/scan_progress.h"
#include "scan/scan_ranking.h"
#include "scan/scan_scheduler.h"
#include "scan/scan_security.h"
#include "scan/scan_targets.h"
#include "scan_interrupt.h"
#include "store_access.h"
#include "watchlist/watchlist.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

// Footer shown in the subcommand's help, listing the exit statuses runScanCommand returns.
constexpr const char* kScanFooter =
    "Exit status: 0 done (also when some rows are errors), 1 no security could be evaluated, 2 a usage "
    "error, 130 stopped by Ctrl-C (the rows finished so far are printed; the next run goes on from the "
    "store).";

// The defaults of 4 jobs and 8 downloads per second are shown in the help through
// capture_default_str.
struct ScanRequest {
    std::optional<std::string> watchlist;
    std::vector<std::string> symbols;
    bool all = false;
    bool offline = false;
    // Held to 1..64 by the --jobs check.
    int jobs = 4;
    // Held to 0.01..1e6 by the --rate check.
    double rate = 8;
};

// Current wall-clock time in whole seconds since the Unix epoch; it is passed to each bar source
// as its clock.
UnixSeconds systemNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::vector<ScanTarget> chooseTargets(const ScanRequest& request, const Settings& settings) {
    // The directory names the securities; offline, a missing one is neither
    // downloaded nor written: reading creates nothing in the data folder.
    const CodeDirectory directory = request.offline
                                        ? readDirectory(settings.dataDir)
                                        : DMJX(settings.dataDir, settings.directoryUrl,
                                               [](const std::string& url) { return fetchRawOk(url); });
    // The option group allows only one source. The order here (watchlist, then --all, then
    // symbols) only decides which branch reads it.
    if (request.watchlist) {
        Watchlist watchlist;
        watchlist.MYGU(*request.watchlist);
        return watchlistTargets(watchlist.records(), directory);
    }
    if (request.all) return directoryTargets(directory);
    return symbolTargets(request.symbols, directory);
}

// What one scan thread owns: its own store connection, fetcher and bar source.
struct ScanThreadState {
    // Each worker opens its own connection; a null store with storeFailure set means the opening
    // failed.
    std::unique_ptr<BarStore> store;
    std::string storeFailure;
    CurlFetcher fetcher;
    // Empty when there is no store to read from. Every target is then answered with a failed row
    // carrying storeFailure.
    std::optional<ScanBarSource> source;
};

ScanWorkerFactory workerFactory(const ScanRequest& request, const Settings& settings,
                                const fs::path& storePath, bool storeMissing, RateLimiter& limiter,
                                const std::atomic<bool>& stop) {
    // request, settings, limiter and stop are captured by reference and must outlive the scan.
    // runScanCommand keeps all of them alive until runScan returns, while storePath is copied.
    return [&request, &settings, storePath, storeMissing, &limiter, &stop]() -> ScanWorker {
        auto state = std::make_shared<ScanThreadState>();
        // Offline with no store file, workers read nothing stored and create nothing.
        if (storeMissing) {
            state->source.emplace(ScanBarSource::withoutStore(stop));
            return [state](const ScanTarget& target) { return scanSecurity(*state->source, target); };
        }
        StoreOpening opening = BarStore::open(storePath);
        state->store = std::move(opening.store);
        if (!state->store) state->storeFailure = "cannot open the bar store: " + opening.reason;
        std::optional<ScanDownloads> downloads;
        // Offline runs get no downloads, so the source can only use stored bars.
        if (!request.offline)
            downloads.emplace(ScanDownloads{state->fetcher, settings.sinaUrl, settings.tencentUrl, limiter});
        if (state->store) state->source.emplace(*state->store, downloads, systemNow, stop);
        return [state, downloads, &stop](const ScanTarget& target) -> std::optional<ScanResult> {
            // The row records the reason the store could not be opened.
            if (!state->source) return failedScan(target, state->storeFailure, "");
            std::optional<ScanResult> result = scanSecurity(*state->source, target);
            // A read that met damage SQLite sees moves the file aside, as the
            // window does; the next securities read the new store.
            const BarStore* used = state->store.get();
            // keepStoreSound may swap in a replacement store, or leave none; comparing the
            // pointers detects either case.
            keepStoreSound(state->store);
            if (state->store.get() != used) {
                // The old source refers to the old store, so it is dropped before a new one is
                // built on the replacement.
                state->source.reset();
                if (state->store) state->source.emplace(*state->store, downloads, systemNow, stop);
                // This message is read only when no source could be rebuilt, that is, when the
                // replacement failed.
                state->storeFailure = "the bar store was damaged and could not be replaced";
            }
            return result;
        };
    };
}

// Redraws the progress bar in place; only on a terminal, where a person reads it.
std::function<void(const ScanProgress&)> progressBar() {
    // Returns an empty function when standard error is not a terminal, so logs and pipes get no
    // progress output.
    if (::isatty(STDERR_FILENO) == 0) return {};
    const auto start = std::chrono::steady_clock::now();
    return [start](const ScanProgress& progress) {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        // "\r" returns to the start of the line and "\033[K" clears what the previous, longer line
        // left there. A newline ends the bar only when every target is done.
        std::fprintf(stderr, "\r%s\033[K%s", progressLine(progress, elapsed).c_str(),
                     progress.done == progress.total ? "\n" : "");
        std::fflush(stderr);
    };
}

ExitStatus runScanCommand(const ScanRequest& request) {
    const Settings& settings = cliSettings();
    const std::vector<ScanTarget> targets = chooseTargets(request, settings);
    // Targets also come out empty when the watchlist or the symbols match nothing in the
    // directory.
    if (targets.empty()) return failWith(ExitStatus::Failed, "the code directory lists no securities");

    const fs::path storePath = barStorePath();
    std::error_code error;
    // Offline, a scan only reads: a missing store is not created.
    const bool storeMissing = request.offline && !fs::exists(storePath, error) && !error;
    if (!storeMissing) {
        // Opened once here, so that a damaged store is replaced before the threads open it.
        StoreOpening opening = BarStore::open(storePath);
        if (!opening.store) {
            return failWith(ExitStatus::Failed,
                            "cannot open the bar store " + storePath.string() + ": " + opening.reason);
        }
        if (opening.outcome == StoreOpenOutcome::ReplacedDamaged) {
            // Done is used only to print the line; the scan goes on with the new store.
            failWith(ExitStatus::Done, "the bar store was damaged (" + opening.reason +
                                           "); it was moved to " + opening.movedAside.string() +
                                           " and a new one made");
        }
    }

    RateLimiter limiter(request.rate);
    ScanInterrupt interrupt;
    ScanRun run =
        runScan(targets, request.jobs,
                workerFactory(request, settings, storePath, storeMissing, limiter, interrupt.stopFlag()),
                interrupt.stopFlag(), progressBar());
    // The results are ranked before printing, so the CSV lists the securities in ranked order.
    rankScanResults(run.results);
    const std::string csv = scanCsv(run.results);
    // This is the same check printText makes; a failed write ends the run as Failed before any
    // later message.
    if (std::fwrite(csv.data(), 1, csv.size(), stdout) != csv.size() || std::fflush(stdout) != 0) {
        return failWith(ExitStatus::Failed, "cannot write the table");
    }
    // The table was printed: the status stays, but the lost downloads are said.
    if (auto said = notStoredNote(run.results)) note(*said);
    if (run.stopped) {
        // Status 130 is returned even though the finished rows were printed.
        return failWith(
            ExitStatus::Interrupted,
            "stopped: " + std::to_string(run.results.size()) + " of " + std::to_string(targets.size()) +
                " securities scanned; the bars downloaded so far are stored, and the same command "
                "goes on from them");
    }
    const bool anyEvaluated =
        std::any_of(run.results.begin(), run.results.end(), [](const ScanResult& r) { return r.evaluation; });
    // Rows that are errors still count as done, as long as at least one security has an
    // evaluation.
    return anyEvaluated ? ExitStatus::Done : failWith(ExitStatus::Failed, "no security could be evaluated");
}

}  // namespace

void addScanCommand(CLI::App& app, CliAction& action) {
    // Shared by the option callbacks and the action, so the request outlives the registration.
    auto request = std::make_shared<ScanRequest>();
    CLI::App* scan = app.add_subcommand(
        "scan",
        "rank many securities by the trend evaluation of their 30-minute, 60-minute and day bars (CSV)");
    scan->footer(kScanFooter);
    CLI::Option_group* source = scan->add_option_group("Securities", "which securities to scan");
    source->add_option("--watchlist", request->watchlist, "the securities of a watchlist file (my.txt)")
        ->type_name("FILE")
        ->check(CLI::Validator(CLI::ExistingFile).description(""));
    source
        ->add_option_function<std::string>(
            "--symbols",
            [request](const std::string& list) {
                // An empty list is rejected at parse time, so a run never starts with no symbols
                // to scan.
                request->symbols = splitSymbolList(list);
                if (request->symbols.empty()) throw CLI::ValidationError("--symbols", "names no symbol");
            },
            "these symbols, comma-separated, e.g. sh000001,sz000001")
        ->type_name("S1,S2,...");
    source->add_flag("--all", request->all, "every security of the code directory");
    // Exactly one of --watchlist, --symbols and --all must be given.
    source->require_option(1);
    scan->add_flag("--offline", request->offline, "use the stored bars only; download nothing");
    scan->add_option("--jobs", request->jobs, "at most N downloads at once")
        ->type_name("N")
        ->check(CLI::Validator(CLI::Range(1, 64)).description(""))
        ->capture_default_str();
    scan->add_option("--rate", request->rate, "at most R downloads started per second")
        ->type_name("R")
        ->check(CLI::Validator(CLI::Range(0.01, 1e6)).description(""))
        ->capture_default_str();
    // Scan needs no further checks after parsing; the callback only stores the run in action.
    scan->callback([request, &action] { action = [request] { return runScanCommand(*request); }; });
}

}  // namespace zorvik
