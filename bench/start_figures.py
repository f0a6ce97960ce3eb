"""Start-up figures against a bare Qt window and on a whole-market store.

The program starts from the bar store with the network unreachable; once its
first paint, the first view drawn from the store, has reached the screen, it
says so on standard output and quits. bench/bare_qt_window, on the same
offscreen screen, does the same once it has painted one text. Both are timed
from exec to that line (the first view) and to their exit. They run in
alternating rounds (bare, bare with its heap set up, small store,
whole-market store, small store with a long watchlist, small store with the
quote columns off) so that all see the same machine load, and each ratio is
the median of the per-round ratios. The bare window with its heap set up as
the program sets up its own (--huge-page-heap) gives small_to_bare_heap, the
ratio to a bare window that saves the same page faults. The stores are made
by bench/make_bench_store: a small one
(the first 100 securities of the code directory) and one of every security,
3 periods x 320 bars each. Beside the small store lies a my.txt of one
record; a copy of it holds a long one instead, of the first
--watchlist-records securities of the code directory (a user who imported a
whole market).
"""

import argparse
import json
import os
import shutil
import socket
import statistics
import subprocess
import tempfile
import threading
import time

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DIRECTORY_FILE = os.path.join(SOURCE_DIR, "data", "dmjx.txt")
PROCESS_TIMEOUT_S = 60

# A full-HD screen for the offscreen platform, so the maximised window and its
# panels have the size they have on a common desktop.
SCREEN = {"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,
                       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}

SMALL_SECURITIES = 100


def time_first_view(program, env, arguments=()):
    """Seconds from exec to exit and peak resident memory in MiB of one run,
    and seconds from exec to the line the program writes once its first view
    is painted (None where it writes none)."""
    started = time.perf_counter()
    process = subprocess.Popen([program, *arguments], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    watchdog = threading.Timer(PROCESS_TIMEOUT_S, process.kill)
    watchdog.start()
    painted = process.stdout.readline()
    painted_s = time.perf_counter() - started if painted.strip() == b"painted" else None
    process.stdout.read()
    process.stdout.close()
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - started
    watchdog.cancel()
    process.returncode = os.waitstatus_to_exitcode(status)
    errors = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    if process.returncode != 0:
        raise SystemExit("zorvik ended with status %d:\n%s" % (process.returncode, errors))
    return elapsed, usage.ru_maxrss / 1024.0, painted_s  # ru_maxrss is in KiB on Linux


def closed_port_url():
    """A loopback URL on which nothing listens: every connection is refused."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return "http://127.0.0.1:%d" % probe.getsockname()[1]


def make_store(build, data_dir, securities=None):
    os.mkdir(data_dir)
    shutil.copy(DIRECTORY_FILE, data_dir)
    command = [os.path.join(build, "bench", "make_bench_store"), DIRECTORY_FILE,
               os.path.join(data_dir, "bars.db")]
    if securities:
        command.append(str(securities))
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)


def write_watchlist(data_dir, records):
    """A my.txt of the first `records` securities of the code directory, as
    the program saves it: one GBK line of Code,Name,Symbol| records."""
    with open(DIRECTORY_FILE, "rb") as f:
        entries = [entry.split(",") for entry in f.read().decode("gbk").split("$") if entry.strip()]
    if len(entries) < records:
        raise SystemExit("the code directory holds only %d securities" % len(entries))
    line = "".join("%s,%s,%s%s|" % (code, name, "sh" if code[0] in "569" else "sz", code)
                   for code, name, *_ in entries[:records])
    with open(os.path.join(data_dir, "my.txt"), "wb") as f:
        f.write(line.encode("gbk") + b"\r\n")


def time_command(command, env):
    started = time.perf_counter()
    subprocess.run(command, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - started


def start_figures(build, runs, programs=None, watchlist_records=5000):
    """A dict of figures: ratios, milliseconds, MiB and seconds. The programs
    (zorvik, zorvik-cli) come from the build folder `programs`, by default
    `build`, which holds the benchmarks."""
    programs = programs or build
    with tempfile.TemporaryDirectory(prefix="zorvik-start-") as scratch:
        small_dir = os.path.join(scratch, "small")
        big_dir = os.path.join(scratch, "big")
        make_store(build, small_dir, SMALL_SECURITIES)
        make_store(build, big_dir)
        listed_dir = os.path.join(scratch, "listed")
        shutil.copytree(small_dir, listed_dir)
        write_watchlist(small_dir, 1)
        write_watchlist(listed_dir, watchlist_records)
        # The same small store with the watchlist's quote columns off (设置/显示行情).
        quotes_off_dir = os.path.join(scratch, "quotes-off")
        shutil.copytree(small_dir, quotes_off_dir)
        with open(os.path.join(quotes_off_dir, "zorvik.ini"), "a") as f:
            f.write("showQuotes=0\n")
        screen = os.path.join(scratch, "screen.json")
        with open(screen, "w") as f:
            json.dump(SCREEN, f)
        unreachable = closed_port_url()
        env = dict(os.environ, ZORVIK_SINA_URL=unreachable, ZORVIK_TENCENT_URL=unreachable,
                   ZORVIK_QUOTE_URL=unreachable,
                   ZORVIK_DIRECTORY_URL=unreachable, ZORVIK_EXIT_AFTER_FIRST_PAINT="1",
                   QT_QPA_PLATFORM="offscreen:configfile=" + screen, XDG_RUNTIME_DIR=scratch)
        small_env = dict(env, ZORVIK_DATA_DIR=small_dir)
        big_env = dict(env, ZORVIK_DATA_DIR=big_dir)
        listed_env = dict(env, ZORVIK_DATA_DIR=listed_dir)
        quotes_off_env = dict(env, ZORVIK_DATA_DIR=quotes_off_dir)
        bare = os.path.join(build, "bench", "bare_qt_window")
        program = os.path.join(programs, "zorvik")

        for warm in ((bare, env), (program, small_env), (program, big_env), (program, listed_env),
                     (program, quotes_off_env)):
            time_first_view(*warm)  # untimed: fills the file and font caches
        # Times to the first view, but for the *_exit lists: times to exit.
        bare_s, small_s, big_s, big_mib, listed_s, quotes_off_s = [], [], [], [], [], []
        bare_exit_s, small_exit_s, bare_heap_s = [], [], []
        for _ in range(runs):
            exit_s, _, painted_s = time_first_view(bare, env)
            bare_s.append(painted_s)
            bare_exit_s.append(exit_s)
            bare_heap_s.append(time_first_view(bare, env, ["--huge-page-heap"])[2])
            exit_s, _, painted_s = time_first_view(program, small_env)
            small_s.append(painted_s)
            small_exit_s.append(exit_s)
            _, mib, painted_s = time_first_view(program, big_env)
            big_s.append(painted_s)
            big_mib.append(mib)
            listed_s.append(time_first_view(program, listed_env)[2])
            quotes_off_s.append(time_first_view(program, quotes_off_env)[2])
        if None in bare_s + bare_heap_s + small_s + big_s + listed_s + quotes_off_s:
            raise SystemExit("a program ended without saying its first view was painted")

        cli = os.path.join(programs, "zorvik-cli")
        with open(DIRECTORY_FILE, "rb") as f:
            codes = [record.split(b",")[0].decode() for record in f.read().split(b"$")[:SMALL_SECURITIES]]
        symbols = ",".join(("sh" if code[0] in "569" else "sz") + code for code in codes)
        scan_s = [time_command([cli, "scan", "--symbols", symbols, "--offline"], big_env) for _ in range(runs)]
        store_s = [time_command([cli, "store"], big_env) for _ in range(runs)]
        store_mib = os.path.getsize(os.path.join(big_dir, "bars.db")) / 2**20

    return {
        "bare_ms": statistics.median(bare_s) * 1e3,
        "small_ms": statistics.median(small_s) * 1e3,
        "big_ms": statistics.median(big_s) * 1e3,
        "small_to_bare": statistics.median(s / b for s, b in zip(small_s, bare_s)),
        "bare_heap_ms": statistics.median(bare_heap_s) * 1e3,
        "small_to_bare_heap": statistics.median(s / b for s, b in zip(small_s, bare_heap_s)),
        "bare_exit_ms": statistics.median(bare_exit_s) * 1e3,
        "small_exit_ms": statistics.median(small_exit_s) * 1e3,
        "exit_to_bare": statistics.median(s / b for s, b in zip(small_exit_s, bare_exit_s)),
        "big_to_small": statistics.median(g / s for g, s in zip(big_s, small_s)),
        "listed_ms": statistics.median(listed_s) * 1e3,
        "listed_to_small": statistics.median(l / s for l, s in zip(listed_s, small_s)),
        "quotes_off_ms": statistics.median(quotes_off_s) * 1e3,
        "quotes_on_to_off": statistics.median(s / o for s, o in zip(small_s, quotes_off_s)),
        "big_mib": statistics.median(big_mib),
        "big_mib_max": max(big_mib),
        "scan_s": statistics.median(scan_s),
        "store_s": statistics.median(store_s),
        "store_mib": store_mib,
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="Release build folder with the benchmarks")
    parser.add_argument("--programs", help="build folder of the zorvik and zorvik-cli to time "
                        "(default: --build), e.g. an older build to compare with")
    parser.add_argument("--runs", type=int, default=15, help="alternating rounds (default 15)")
    parser.add_argument("--watchlist-records", type=int, default=5000,
                        help="records of the long watchlist (default 5000)")
    args = parser.parse_args()
    programs = os.path.abspath(args.programs) if args.programs else None
    figures = start_figures(os.path.abspath(args.build), args.runs, programs, args.watchlist_records)
    for name, value in figures.items():
        print("%-18s %10.3f" % (name, value))
    print("load average %s" % ", ".join("%.2f" % x for x in os.getloadavg()))


if __name__ == "__main__":
    main()
