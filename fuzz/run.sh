#!/usr/bin/env bash
# Runs fuzz targets of a fuzz build, each over a copy of its seed corpus in
# fuzz/corpus/<name>/ (so nothing is written into the tree), as many at once
# as there are cores. Exits non-zero when any target reports a finding; its
# log and the input that caused it are kept and named.
#
#   fuzz/run.sh BUILD_DIR SECONDS [NAME...]    (default: every target)
set -uo pipefail

build=${1:?build folder}
seconds=${2:?seconds per target}
shift 2
root=$(cd "$(dirname "$0")" && pwd)
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for dir in "$root"/corpus/*/; do names+=("$(basename "$dir")"); done
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zorvik-fuzz.XXXXXX")

run_one() {
  local name=$1 dir=$work/$1
  mkdir -p "$dir"
  cp -r "$root/corpus/$name" "$dir/corpus"
  "$build/fuzz/${name}_fuzz" "$dir/corpus" -max_total_time="$seconds" -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$dir/" >"$dir/log" 2>&1
  echo $? >"$dir/rc"
}

for name in "${names[@]}"; do
  [ -x "$build/fuzz/${name}_fuzz" ] || { echo "fuzz: no target ${name}_fuzz in $build" >&2; exit 2; }
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n; done
  run_one "$name" &
done
wait

failed=0
for name in "${names[@]}"; do
  dir=$work/$name
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log")
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$dir/log" | tail -1)
  corpus=$(find "$dir/corpus" -type f | wc -l)
  if [ "$(cat "$dir/rc")" = 0 ]; then
    printf 'fuzz %-15s ok   %10s runs in %ss, %s, corpus %s\n' "$name" "${runs:-?}" "$seconds" "$cov" "$corpus"
  else
    failed=1
    printf 'fuzz %-15s FAILED, log %s\n' "$name" "$dir/log"
    grep -E 'ERROR|runtime error|property failed|Test unit written' "$dir/log" | head -5
  fi
done
[ "$failed" = 0 ] && rm -rf "$work"
exit "$failed"
