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
generator=${GEN_FEEDS:-$root/../shared/bench/gen_feeds.py}
runs=${RUNS:-21}
channels=${CHANNELS:-500}
items=${ITEMS:-100}
build=${BUILD:-$root/build-bench}

[ -f "$generator" ] || { echo "feed generator not found: $generator (set GEN_FEEDS)" >&2; exit 1; }
command -v python3 >/dev/null || { echo "python3 is needed to generate the feeds" >&2; exit 1; }

"$root/scripts/install-deps"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTW_BUILD_BENCH=ON -DTW_BUILD_TESTS=OFF \
  >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target reader-startup-bench save-bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$generator" "$work/generated" --feeds "$channels" --items "$items" >/dev/null
"$build/bench/reader-startup-bench" prepare "$work/Documents" "$work/generated/feeds.opml" \
  "$work/generated/feeds"

mkdir -p "$work/home/.config" "$work/home/run"
chmod 700 "$work/home/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/home/run"
export XDG_DOCUMENTS_DIR="$work/Documents"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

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
