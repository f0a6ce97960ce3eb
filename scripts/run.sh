#!/usr/bin/env bash
# Installs what is missing, builds, and starts ZORVIK against the local demo
# market server (pass --live to use the real market services instead).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# A build folder of its own, with debug information: the test command
# configures build/ otherwise, and sharing it would rebuild the whole tree
# each time one command follows the other.
build=build-run
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target zorvik
if [ "${1:-}" = "--live" ]; then
  exec "$build"/zorvik
fi
exec "$build"/zorvik --demo
