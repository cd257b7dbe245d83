#!/usr/bin/env bash
# Times the save that the reader makes a moment after a change, over a data folder of 500 channels
# (stored feeds of 100 items each, generated): after a view setting (the channels file alone),
# after one item read (its stored feed too) and after an item read in each of ten channels. For
# each it prints the median and the largest time the user-interface thread spent (ui), and the
# time until the stored feeds, written on the save's own thread, were on the disk too (disk).
#
#   bench/save.sh                 RUNS=21 CHANNELS=500 ITEMS=100 by default
#   GEN_FEEDS=path/gen_feeds.py   the feed generator, by default ../shared/bench/gen_feeds.py
#   BUILD=folder                  the build folder, by default build-bench
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/median.sh"
. "$root/bench/generated-store.sh"
runs=${RUNS:-21}

generated_store save-bench

results="$work/results.txt"
for mode in settings read read10; do
  "$build/bench/save-bench" "$mode" "$runs" 2> >(grep -v propagateSizeHints >&2) >>"$results"
done

# largest MODE FIELD: the largest value of one field over the runs of one mode.
largest() { sed -n "s/^mode=$1 .* $2=\([0-9.]*\).*/\1/p" "$results" | sort -g | tail -1; }

echo "channels=$channels items=$items runs=$runs"
for mode in settings read read10; do
  echo "$mode: ui median $(median_of_mode "$results" "$mode" ui_ms) ms," \
    "largest $(largest "$mode" ui_ms) ms; disk median $(median_of_mode "$results" "$mode" disk_ms) ms"
done
