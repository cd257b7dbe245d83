#!/usr/bin/env bash
# Times opening a channel of 1,000 items in the reader (read, fill, paint), reading one of its
# items and going back to the list, several runs in one process, and prints the medians; then the
# same in a wide window with the panes side by side (LAYOUTS="phone" or "wide" for one only).
#
#   bench/headlines.sh            RUNS=7 ITEMS=1000 by default
#   GEN_FEEDS=path/gen_feeds.py   the feed generator, by default ../shared/bench/gen_feeds.py
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
generator=${GEN_FEEDS:-$root/../shared/bench/gen_feeds.py}
runs=${RUNS:-7}
items=${ITEMS:-1000}
build=${BUILD:-$root/build-bench}

[ -f "$generator" ] || { echo "feed generator not found: $generator (set GEN_FEEDS)" >&2; exit 1; }
command -v python3 >/dev/null || { echo "python3 is needed to generate the feed" >&2; exit 1; }

"$root/scripts/install-deps"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTW_BUILD_BENCH=ON -DTW_BUILD_TESTS=OFF \
  >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target headlines-bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$generator" "$work" --large "$items" >/dev/null
for layout in ${LAYOUTS:-phone wide}; do
  echo "layout=$layout"
  TW_BENCH_LAYOUT=$layout QT_QPA_PLATFORM=offscreen "$build/bench/headlines-bench" \
    "$work/large.xml" "$runs"
done
