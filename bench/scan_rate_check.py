#!/usr/bin/env python3
"""Times `zorvik-cli scan` against the local stand-in market and checks, at
the server, that the downloads kept to the rate limit.

Usage: scan_rate_check.py --cli PATH [--count N] [--jobs N] [--rate R]

Starts tests/fake_market/fake_market.py with --verbose on loopback, scans the
first N securities of the bundled directory (default 100) into a fresh data
folder, and stamps each request line of the server's log as it arrives.
Prints the scan's wall-clock time, the number of requests, the largest number
that arrived within any one second, the gaps between them and the mean rate; then times the same
command again with --offline from the store just filled. Only figures are
printed; nothing here passes or fails.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import threading
import time

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FAKE_MARKET = os.path.join(SOURCE_DIR, "tests", "fake_market", "fake_market.py")
DIRECTORY = os.path.join(SOURCE_DIR, "data", "dmjx.txt")


def market_symbol(code):
    return ("sz" if code[:1] in "013" else "sh") + code


def directory_symbols(count):
    with open(DIRECTORY, "rb") as f:
        line = f.readline().decode("gbk")
    symbols = []
    for record in line.split("$")[:-1]:
        symbol = market_symbol(record.split(",")[0])
        if symbol not in symbols:
            symbols.append(symbol)
    return symbols[:count]


def most_in_one_second(stamps):
    most, first = 0, 0
    for last in range(len(stamps)):
        while stamps[last] - stamps[first] >= 1.0:
            first += 1
        most = max(most, last - first + 1)
    return most


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", required=True)
    parser.add_argument("--count", type=int, default=100)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--rate", type=float, default=8.0)
    args = parser.parse_args()

    server = subprocess.Popen([sys.executable, FAKE_MARKET, "--port", "0", "--verbose"],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        port = int(server.stdout.readline().split()[1])
        stamps = []

        def read_log():
            for line in server.stderr:
                if "quotes_service" in line or "newfqkline" in line:
                    stamps.append(time.monotonic())

        reader = threading.Thread(target=read_log, daemon=True)
        reader.start()
        base = "http://127.0.0.1:%d" % port
        with tempfile.TemporaryDirectory() as data:
            env = dict(os.environ, ZORVIK_SINA_URL=base, ZORVIK_TENCENT_URL=base, ZORVIK_DATA_DIR=data)
            command = [args.cli, "scan", "--symbols", ",".join(directory_symbols(args.count)),
                       "--jobs", str(args.jobs), "--rate", str(args.rate)]
            start = time.monotonic()
            online = subprocess.run(command, env=env, capture_output=True, text=True)
            online_seconds = time.monotonic() - start
            time.sleep(0.5)  # the last log lines are on their way through the pipe
            start = time.monotonic()
            offline = subprocess.run(command + ["--offline"], env=env, capture_output=True, text=True)
            offline_seconds = time.monotonic() - start
        rows = online.stdout.count("\n") - 1
        errors = sum(1 for line in online.stdout.splitlines()[1:] if not line.endswith(","))
        span = stamps[-1] - stamps[0] if len(stamps) > 1 else 0.0
        print("securities            %d (%d error rows), exit status %d" % (rows, errors, online.returncode))
        print("scan time             %.2f s with --jobs %d --rate %g" % (online_seconds, args.jobs, args.rate))
        print("requests at server    %d" % len(stamps))
        gaps = [b - a for a, b in zip(stamps, stamps[1:])]
        buckets = {}
        for stamp in stamps:
            buckets[int(stamp - stamps[0])] = buckets.get(int(stamp - stamps[0]), 0) + 1
        print("most in any 1 s       %d (sliding window), %d (whole seconds from the first)" %
              (most_in_one_second(stamps), max(buckets.values())))
        print("gaps between requests min %.1f ms, median %.1f ms" %
              (1000 * min(gaps), 1000 * sorted(gaps)[len(gaps) // 2]))
        print("mean rate             %.2f per s (first to last request)" %
              ((len(stamps) - 1) / span if span else 0.0))
        print("offline rerun         %.2f s, same table: %s" % (offline_seconds, offline.stdout == online.stdout))
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
