#!/usr/bin/env bash
# Builds the Release benchmarks when needed and prints the performance table
# (each figure the median of several runs). Options go to
# bench/performance_table.py: --runs N, --repetitions N.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build="${ZORVIK_BENCH_BUILD:-build-bench}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZORVIK_BUILD_GUI=ON -DZORVIK_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target benchmarks >/dev/null
exec python3 bench/performance_table.py --build "$build" "$@"
