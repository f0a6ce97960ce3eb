"""Close-time figures: how long the process takes to end after its window is
closed while work that cannot finish by itself runs.

The stand-in market holds every request for ten minutes; bench/close_time
gives up on a download after the program's own 20 s, so only the abort at
close ends the downloads sooner. Each case runs bench/close_time in a fresh data folder; the figure
is the time from its line "closing" to the end of its process:

  views       the first view's three downloads held
  scan        the scan window scanning five securities, four downloads held
  check       the whole-file check after an unclean exit of a whole-market
              store (bench/make_bench_store), with the first view held
  quickviews  five views one after another, fifteen downloads held

  python3 bench/close_times.py --build BUILD [--runs N]
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

import performance_table as table

# my.txt as the program writes it: one GBK line of Code,Name,Symbol| records.
WATCHLIST = ("600000,浦发银行,sh600000|600519,贵州茅台,sh600519|000002,万科A,sz000002|"
             "601318,中国平安,sh601318|300750,宁德时代,sz300750|\r\n")
# A process id above the usual pid_max: no process has it, so the marker is
# one of an unclean exit.
DEAD_PID = 4194304 + 7


def start_stand_in():
    server = subprocess.Popen([sys.executable, table.FAKE_MARKET, "--port", "0", "--fault", "delay600:"],
                              stdout=subprocess.PIPE, text=True)
    port = int(server.stdout.readline().split()[1])
    return server, "http://127.0.0.1:%d" % port


def prepare(data_dir, case, whole_market):
    os.mkdir(data_dir)
    if case == "scan":
        with open(os.path.join(data_dir, "my.txt"), "wb") as f:
            f.write(WATCHLIST.encode("gbk"))
    if case == "check":
        # A copy of the whole-market store, with the marker a killed copy of
        # the program leaves beside it.
        store = os.path.join(data_dir, "bars.db")
        with open(whole_market, "rb") as source, open(store, "wb") as copy:
            copy.write(source.read())
        open(store + ".in-use-%d" % DEAD_PID, "w").close()


def close_time(build, case, base_url, data_dir):
    """Seconds from the line "closing" to the end of the process, and what else it printed."""
    program = subprocess.Popen([os.path.join(build, "bench", "close_time"), case, base_url, data_dir],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    said = []
    for line in program.stdout:
        if line.strip() == "closing":
            closing = time.perf_counter()
            break
        said.append(line.strip())
    else:
        program.wait()
        raise RuntimeError("close_time %s ended before closing (%d): %s" % (case, program.returncode, said))
    said += [line.strip() for line in program.stdout]
    program.wait()
    return time.perf_counter() - closing, said


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, help="build folder holding bench/close_time")
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    server, base_url = start_stand_in()
    try:
        with tempfile.TemporaryDirectory(prefix="zorvik-close-") as scratch:
            whole_market = os.path.join(scratch, "whole-market.db")
            subprocess.run([os.path.join(args.build, "bench", "make_bench_store"), table.DIRECTORY_FILE,
                            whole_market], check=True, stdout=subprocess.DEVNULL)
            print("whole-market store: %.0f MB" % (os.path.getsize(whole_market) / 1e6))
            for case in ["views", "scan", "check", "quickviews"]:
                times = []
                for run in range(args.runs):
                    data_dir = os.path.join(scratch, "%s-%d" % (case, run))
                    prepare(data_dir, case, whole_market)
                    seconds, said = close_time(args.build, case, base_url, data_dir)
                    times.append(seconds)
                    if case == "check":
                        # A cut check leaves the unclean exit for the next start.
                        marker = os.path.exists(os.path.join(data_dir, "bars.db.in-use-%d" % DEAD_PID))
                        said.append("check %s" % ("cut, the next start checks again" if marker else "completed"))
                    for line in said:
                        print("  %s run %d: %s" % (case, run + 1, line))
                print("%-10s process ended %.3f s after closing (median of %d; slowest %.3f s)"
                      % (case, statistics.median(times), len(times), max(times)))
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
