#!/usr/bin/env python3
"""Prints ZORVIK's performance figures, each the median of several runs.

Usage: performance_table.py --build DIR [--runs N] [--repetitions N]

DIR is a Release build with the GUI and the benchmarks built (the target
`benchmarks`). Two kinds of figures:

  * the real program, timed from exec to exit against the local market server
    (tests/fake_market) with ZORVIK_EXIT_AFTER_FIRST_VIEW=1, which makes it
    quit as soon as the first view is drawn and painted; the peak resident
    memory of the same process comes from wait4's rusage; then again from the
    bar store those runs filled, with the network unreachable (a closed
    loopback port) and every stored series due for a refresh;
  * the Google Benchmark executables in DIR/bench, run with repetitions; the
    median wall-clock time of each is taken.

Only figures are printed; nothing here passes or fails on time.
"""

import argparse
import json
import os
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

import start_figures as starting

FAKE_MARKET = os.path.join(starting.SOURCE_DIR, "tests", "fake_market", "fake_market.py")
UNIT_TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


class FakeMarket:
    """The local market server on a free loopback port."""

    def __enter__(self):
        self.process = subprocess.Popen([sys.executable, FAKE_MARKET, "--port", "0"],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline().split()
        if len(line) != 2 or line[0] != "PORT":
            self.process.kill()
            raise SystemExit("the local market server did not report its port")
        self.base = "http://127.0.0.1:%s" % line[1]
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait(timeout=10)


def age_store(data_dir):
    """Makes every stored series an hour older, so that a start refreshes it."""
    with sqlite3.connect(os.path.join(data_dir, "bars.db")) as db:
        db.execute("UPDATE series SET refreshed_at = refreshed_at - 3600")


def first_view_figures(build, runs):
    """Online start-up (ms), its memory (median and max MiB), and the start-up
    from the store with the network unreachable (ms)."""
    program = os.path.join(build, "zorvik")
    with tempfile.TemporaryDirectory(prefix="zorvik-bench-") as scratch, FakeMarket() as market:
        data_dir = os.path.join(scratch, "data")
        os.mkdir(data_dir)
        shutil.copy(starting.DIRECTORY_FILE, data_dir)
        screen = os.path.join(scratch, "screen.json")
        with open(screen, "w") as f:
            json.dump(starting.SCREEN, f)
        env = dict(os.environ,
                   ZORVIK_SINA_URL=market.base, ZORVIK_TENCENT_URL=market.base, ZORVIK_QUOTE_URL=market.base,
                   ZORVIK_DIRECTORY_URL=market.base, ZORVIK_DATA_DIR=data_dir,
                   ZORVIK_EXIT_AFTER_FIRST_VIEW="1",
                   QT_QPA_PLATFORM="offscreen:configfile=" + screen,
                   XDG_RUNTIME_DIR=scratch)
        starting.time_first_view(program, env)  # untimed: fills the file and font caches
        results = [starting.time_first_view(program, env) for _ in range(runs)]

        age_store(data_dir)
        unreachable = starting.closed_port_url()
        offline_env = dict(env, ZORVIK_SINA_URL=unreachable, ZORVIK_TENCENT_URL=unreachable,
                           ZORVIK_QUOTE_URL=unreachable,
                           ZORVIK_DIRECTORY_URL=unreachable)
        offline = [starting.time_first_view(program, offline_env)[0] for _ in range(runs)]
    times = [t for t, _, _ in results]
    memories = [m for _, m, _ in results]
    return (statistics.median(times) * 1e3, statistics.median(memories), max(memories),
            statistics.median(offline) * 1e3)


def benchmark_medians(build, name, pattern, repetitions):
    """Median wall time in ms (and the counters) of each benchmark matching pattern."""
    executable = os.path.join(build, "bench", name)
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    command = [executable, "--benchmark_filter=" + pattern,
               "--benchmark_repetitions=%d" % repetitions,
               "--benchmark_report_aggregates_only=true", "--benchmark_format=json"]
    out = subprocess.run(command, env=env, check=True, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True).stdout
    medians = {}
    for entry in json.loads(out)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            medians[entry["run_name"]] = (entry["real_time"] * UNIT_TO_MS[entry["time_unit"]], entry)
    return medians


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="Release build folder")
    parser.add_argument("--runs", type=int, default=7, help="timed start-ups (default 7)")
    parser.add_argument("--repetitions", type=int, default=5,
                        help="repetitions of each in-process benchmark (default 5)")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    reps = args.repetitions

    rows = []  # (figure, median text, target text, within target)

    def add(figure, value, unit, target):
        rows.append((figure, "%.3f %s" % (value, unit), "< %g %s" % (target, unit), value < target))

    first_ms, memory_median, memory_max, offline_ms = first_view_figures(build, args.runs)
    add("start to first drawn view (GPSJ, local server, 1920x1080)", first_ms, "ms", 500)
    add("start to first drawn view from the bar store, network unreachable", offline_ms, "ms", 120)

    views = benchmark_medians(build, "qt_views_bench", "runView", reps)
    for view in ("GPSJ", "ZQSX", "STSJ", "HQSJ", "ZQTX"):
        add("view %s, three 1380x300 px panels, no network" % view, views["runView/" + view][0], "ms", 5)

    switch = benchmark_medians(build, "qt_store_view_bench", "switchViewFromStore", reps)
    add("view switch from the bar store (three panels read, drawn, painted)",
        switch["switchViewFromStore"][0], "ms", 16)

    mstb = benchmark_medians(build, "mstb_bench", "^BM_MSTB$", reps)
    add("MSTB, one panel (320 bars, 144 shown)", mstb["BM_MSTB"][0], "ms", 0.2)

    panel = benchmark_medians(build, "qt_panel_bench", ".", reps)
    add("DRAW_KXT redraw, 3840x700 px", panel["redrawPricePanel"][0], "ms", 5)
    for size in ("1380/300", "3840/700"):
        add("crosshair update, three %s px panels" % size.replace("/", "x"),
            panel["crosshairUpdate/" + size][0], "ms", 1)
    add("key step with time-linked hairs, three 3840x700 px panels",
        panel["crosshairKeyStep/3840/700"][0], "ms", 1)

    # The drawings live in the back buffer: a crosshair step above costs the
    # same with any number of them; a scroll or zoom step redraws them.
    history = benchmark_medians(build, "qt_history_bench", "window|drawingsPass", reps)
    for step, name in (("scroll", "windowScrollStepThreePanels"), ("zoom", "windowZoomStepThreePanels")):
        bare, drawn = history[name + "/0"][0], history[name + "/200"][0]
        add("%s step with 200 drawings / without (%.2f ms / %.2f ms), three 3840x700 px panels"
            % (step, drawn, bare), drawn / bare, "x", 1.1)
    add("200 drawings drawn on three 3840x700 px panels", history["drawingsPassThreePanels"][0], "ms", 1)

    search = benchmark_medians(build, "wizard_search_bench", "searchOnly", reps)
    slowest = max(search, key=lambda name: search[name][0])
    records = int(search[slowest][1].get("records", 0))
    add("wizard search, %d records (slowest key: %s)" % (records, slowest.split("/key_")[-1]),
        search[slowest][0], "ms", 2)

    store = benchmark_medians(build, "bar_store_bench", "BM_Merge320|BM_ReadNewest320|BM_OpenFullStore", reps)
    for kind, label in (("0", "one new bar"), ("2", "re-based prices")):
        add("bar store: merge a 320-bar reply (%s)" % label, store["BM_Merge320/kind:" + kind][0], "ms", 2)
    add("bar store: read the newest 320 bars", store["BM_ReadNewest320"][0], "ms", 1)
    upgrade = benchmark_medians(build, "store_upgrade_bench", "BM_UpgradeWholeMarketFromVersion1", 3)
    upgrade = next(iter(upgrade.values()))
    add("bar store: upgrade a whole-market store of schema 1 (%.0f MiB), once after the first view"
        % upgrade[1].get("file_MiB", 0), upgrade[0], "ms", 5000)
    quotes = benchmark_medians(build, "qt_quotes_bench", ".", reps)
    add("quote reply of 60 codes: GBK decoded and read", quotes["readQuoteReply/60"][0], "ms", 1)
    for scale in ("1", "2"):
        add("watchlist redraw, 200 records with quotes, 473x1000 px at scale %s" % scale,
            quotes["redrawWatchlistWithQuotes/200/" + scale][0], "ms", 16)
        add("watchlist redraw, 200 records, the plain panel, 217x1000 px at scale %s" % scale,
            quotes["redrawWatchlistPlain/200/" + scale][0], "ms", 16)
    alerts = benchmark_medians(build, "alert_bench", ".", reps)
    add("alerts: check 1,000 price alerts against one quote reply (60 codes)",
        alerts["BM_CheckQuoteReply/stored:0/real_time"][0], "ms", 1)
    add("alerts: the same with the alerts' new state written to the bar store",
        alerts["BM_CheckQuoteReply/stored:1/real_time"][0], "ms", 20)
    add("alerts: trend check of 100 watched securities from the bar store (3 x 320 bars each)",
        alerts["BM_TrendCheckFromStore/real_time"][0], "ms", 500)
    full = benchmark_medians(build, "bar_store_bench", "BM_FullStoreSize", reps)
    full = next(iter(full.values()))[1]

    add("peak resident memory at first view (max %.1f MiB)" % memory_max, memory_median, "MiB", 150)

    start = starting.start_figures(build, args.runs)
    add("first paint from a small store / a bare Qt window's (%.0f ms / %.0f ms), paired"
        % (start["small_ms"], start["bare_ms"]), start["small_to_bare"], "x", 1.25)
    add("the same to the process's exit (%.0f ms / %.0f ms), paired"
        % (start["small_exit_ms"], start["bare_exit_ms"]), start["exit_to_bare"], "x", 1.25)
    add("start from a %.0f MiB store / from a small store (%.0f ms), paired"
        % (start["store_mib"], start["big_ms"]), start["big_to_small"], "x", 1.1)
    add("start with a 5000-record watchlist / with one (%.0f ms), paired" % start["listed_ms"],
        start["listed_to_small"], "x", 1.1)
    add("start with the quote columns on / off (%.0f ms / %.0f ms), paired"
        % (start["small_ms"], start["quotes_off_ms"]), start["quotes_on_to_off"], "x", 1.1)
    add("peak resident memory at first view, %.0f MiB store (max %.1f MiB)"
        % (start["store_mib"], start["big_mib_max"]), start["big_mib"], "MiB", 80)
    add("zorvik-cli scan --symbols (100) --offline, %.0f MiB store" % start["store_mib"],
        start["scan_s"], "s", 0.5)
    add("zorvik-cli store, %.0f MiB store" % start["store_mib"], start["store_s"], "s", 0.3)

    width = max(len(r[0]) for r in rows)
    print("%-*s  %12s  %12s  %s" % (width, "Figure (median)", "Median", "Target", "Met"))
    print("-" * (width + 36))
    for figure, value, target, met in rows:
        print("%-*s  %12s  %12s  %s" % (width, figure, value, target, "yes" if met else "NO"))
    print("\nbar store on disk: %.1f bytes per bar; %.1f MiB for %d bars (100 symbols x 7 periods x 320); "
          "opening it: %.1f ms."
          % (full["bytes_per_bar"], full["file_MiB"], full["bars"], store["BM_OpenFullStore"][0]))
    print("%d start-ups after one untimed; %d repetitions of each in-process benchmark; "
          "load average %s." % (args.runs, reps, ", ".join("%.2f" % x for x in os.getloadavg())))


if __name__ == "__main__":
    main()
