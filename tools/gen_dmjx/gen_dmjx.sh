#!/usr/bin/env bash
# Regenerates data/dmjx.txt (GBK, one line, no line break) from a securities
# list: tools/gen_dmjx/gen_dmjx.sh path/to/securities.csv
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
csv=${1:?usage: gen_dmjx.sh SECURITIES_CSV}
out="$here/../../data/dmjx.txt"

if [ ! -d "$here/node_modules/pinyin-pro" ]; then
  (cd "$here" && npm ci --no-audit --no-fund)
fi

# iconv fails on a character GBK cannot hold, so no name is silently mangled;
# the file is renamed into place only when every step succeeded.
tmp=$(mktemp "$out.tmp-XXXXXX")
trap 'rm -f "$tmp"' EXIT
node "$here/gen_dmjx.mjs" "$csv" | iconv -f UTF-8 -t GBK > "$tmp"
chmod 644 "$tmp"
mv "$tmp" "$out"
trap - EXIT
printf 'gen_dmjx: %s records written to %s\n' "$(tr -cd '$' < "$out" | wc -c)" "$(realpath "$out")"
