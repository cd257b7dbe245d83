#!/usr/bin/env bash
# Times the read of one large stored feed (RSS 2.0, 20,000 items, about 30 MB) by ReadStoredFeed
# against the floor (a libxml2 tree and a walk of every item), each in its own process, alternating,
# and prints the medians and the ratios stored/floor for time and peak memory.
#
#   bench/feed-read.sh            RUNS=5 ITEMS=20000 by default
#   GEN_FEEDS=path/gen_feeds.py   the feed generator, by default ../shared/bench/gen_feeds.py
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/median.sh"
generator=${GEN_FEEDS:-$root/../shared/bench/gen_feeds.py}
runs=${RUNS:-5}
items=${ITEMS:-20000}
build="$root/build-bench"

[ -f "$generator" ] || { echo "feed generator not found: $generator (set GEN_FEEDS)" >&2; exit 1; }
command -v python3 >/dev/null || { echo "python3 is needed to generate the feed" >&2; exit 1; }

"$root/scripts/install-deps"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTW_BUILD_BENCH=ON -DTW_BUILD_TESTS=OFF \
  >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target feed-read-bench >/dev/null
bench="$build/bench/feed-read-bench"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$generator" "$work" --large "$items"
feed="$work/large.xml"

results="$work/results.txt"
for ((run = 1; run <= runs; run++)); do
  for mode in stored floor; do
    "$bench" "$mode" "$feed" | tee -a "$results"
  done
done

# median MODE FIELD: the median of one field over the runs of one mode.
median() { median_of_mode "$results" "$1" "$2"; }

stored_s=$(median stored seconds)
floor_s=$(median floor seconds)
stored_kb=$(median stored peak_kb)
floor_kb=$(median floor peak_kb)
awk -v ss="$stored_s" -v fs="$floor_s" -v sk="$stored_kb" -v fk="$floor_kb" -v n="$runs" 'BEGIN {
  printf "medians of %d runs\n", n
  printf "  stored: %.3f s, %.1f MB peak\n", ss, sk / 1024
  printf "  floor:  %.3f s, %.1f MB peak\n", fs, fk / 1024
  printf "  stored/floor: time %.2fx, peak memory %.2fx\n", ss / fs, sk / fk
}'
