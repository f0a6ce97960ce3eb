#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole suite two
# ways: the normal build; the same tree built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan, clang), where any report fails the
# run; then a short run of every fuzz target, built in that same folder. The
# build folders are kept, so a second run only rebuilds what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
# Each stage says how long it took, so a slow run shows where the time went:
# in seconds and in processor seconds (user + system of every process the
# stage ran), which other work on a shared machine changes far less.
stage_start=$SECONDS
stage_cpu=0
# The children's user and system ticks of this shell (fields 16 and 17).
cpu_seconds() { awk -v tick="$(getconf CLK_TCK)" '{ print int(($16 + $17) / tick) }' /proc/$$/stat; }
stage_done() {
  local cpu
  cpu=$(cpu_seconds)
  echo "-- $1: $((SECONDS - stage_start)) s, $((cpu - stage_cpu)) processor s"
  stage_start=$SECONDS
  stage_cpu=$cpu
}
# Unity builds compile each target's sources as a few large files: the Qt and
# GoogleTest headers are parsed once per batch instead of once per file, which
# on two cores saves more time than any other switch.
unity="-DCMAKE_UNITY_BUILD=ON"
# lld links the test programs in a fifth of the time of the default linker,
# for gcc and clang alike.
linker="-fuse-ld=lld"
# Ninja starts a target's compilations before the libraries it links are
# built, where make waits for each whole target: on two cores that keeps both
# busy. Build folders made by an earlier run keep their generator.
export CMAKE_GENERATOR=Ninja

scripts/install-deps.sh
stage_done "packages"

echo "== format"
# Every C++ file of the tree is formatted as .clang-format says.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
stage_done "format"

echo "== build and suite"
# Optimised without debug information: the suite needs no debugger, and the
# debug information costs a sixth of the build (the sanitizer build keeps -g1
# for its reports).
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DZORVIK_WERROR=ON \
    -DCMAKE_EXE_LINKER_FLAGS="$linker" -DZORVIK_BUILD_BENCH=OFF $unity >/dev/null
cmake --build build -j"$jobs"
stage_done "build"
ctest --test-dir build --output-on-failure -j"$jobs"
stage_done "suite"

echo "== sanitizer build and suite"
# clang, because its single runtime sends UBSan reports to ASan's log_path too
# (gcc's separate libubsan writes to stderr only). -O1 keeps the instrumented
# build and its tests quick while the reports still name lines; Debug leaves
# the assertions on. ZORVIK_FUZZ adds the fuzz targets (and coverage of the
# core libraries) to the same build, so the core is compiled once for both.
cmake -S . -B build-asan -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DZORVIK_FUZZ=ON -DZORVIK_WERROR=ON -DCMAKE_EXE_LINKER_FLAGS="$linker" -DZORVIK_BUILD_BENCH=OFF $unity >/dev/null
cmake --build build-asan -j"$jobs"
stage_done "sanitizer build"
# Every report also goes to a file, so one from a child process (the program
# or the command-line tool started by a test) fails the run even when the test
# itself passed. The installation tests run in the first suite only: they
# check what cmake --install and cpack lay out, which no sanitizer looks at.
reports=$(mktemp -d "${TMPDIR:-/tmp}/zorvik-sanitizer.XXXXXX")
common="halt_on_error=1:abort_on_error=1:print_stacktrace=1:log_path=$reports/report"
status=0
ASAN_OPTIONS="$common:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_string_checks=1" \
UBSAN_OPTIONS="$common" \
    ctest --test-dir build-asan --output-on-failure -j"$jobs" -E '^install\.' || status=$?
if compgen -G "$reports/report*" >/dev/null; then
  echo "sanitizer reports:"
  cat "$reports"/report*
  status=1
fi
rm -rf "$reports"
[ "$status" = 0 ] || exit "$status"
stage_done "sanitizer suite"

echo "== fuzz targets, 20 seconds each"
fuzz/run.sh build-asan 20
stage_done "fuzz runs"
