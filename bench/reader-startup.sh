#!/usr/bin/env bash
# Times the reader's start-up to the first painted category screen over a data folder of 500
# channels (stored feeds of 100 items each, generated) against an empty Qt main window and the
# same window showing one line of text, each in its own process, alternating, and prints the
# medians and the ratios of the reader to both; the reader runs both in its phone-sized window and
# in a wide one that shows the panes side by side (reader-wide).
#
#   bench/reader-startup.sh       RUNS=11 CHANNELS=500 ITEMS=100 by default
#   GEN_FEEDS=path/gen_feeds.py   the feed generator, by default ../shared/bench/gen_feeds.py
#   BUILD=folder                  the build folder, by default build-bench
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/median.sh"
. "$root/bench/generated-store.sh"
runs=${RUNS:-11}

generated_store
bench="$build/bench/reader-startup-bench"

results="$work/results.txt"
for ((run = 1; run <= runs; run++)); do
  for mode in empty text reader reader-wide; do
    layout=phone
    [ "$mode" = reader-wide ] && layout=wide
    # Qt's offscreen platform says once that it cannot pass size hints on; nothing else is said.
    TW_BENCH_LAYOUT=$layout TW_LAUNCH_NS=$(date +%s%N) "$bench" "${mode%-wide}" \
      2> >(grep -v propagateSizeHints >&2) | tee -a "$results"
  done
done

# median MODE FIELD: the median of one field over the runs of one mode.
median() { median_of_mode "$results" "$1" "$2"; }

empty_ms=$(median empty ms)
text_ms=$(median text ms)
reader_ms=$(median reader ms)
wide_ms=$(median reader-wide ms)
empty_launch=$(median empty launch_ms)
text_launch=$(median text launch_ms)
reader_launch=$(median reader launch_ms)
wide_launch=$(median reader-wide launch_ms)
empty_kb=$(median empty peak_kb)
text_kb=$(median text peak_kb)
reader_kb=$(median reader peak_kb)
wide_kb=$(median reader-wide peak_kb)
awk -v e="$empty_ms" -v t="$text_ms" -v r="$reader_ms" -v el="$empty_launch" -v tl="$text_launch" \
  -v rl="$reader_launch" -v ek="$empty_kb" -v tk="$text_kb" -v rk="$reader_kb" -v n="$runs" \
  -v w="$wide_ms" -v wl="$wide_launch" -v wk="$wide_kb" \
  -v c="$channels" -v i="$items" 'BEGIN {
  printf "medians of %d runs, %d channels of %d items, %s\n", n, c, i, ENVIRON["QT_QPA_PLATFORM"]
  printf "                           from launch   from main   peak\n"
  printf "  empty main window:       %8.1f ms %8.1f ms %6.1f MB\n", el, e, ek / 1024
  printf "  window with a text:      %8.1f ms %8.1f ms %6.1f MB\n", tl, t, tk / 1024
  printf "  reader, category screen: %8.1f ms %8.1f ms %6.1f MB\n", rl, r, rk / 1024
  printf "  reader, side by side:    %8.1f ms %8.1f ms %6.1f MB\n", wl, w, wk / 1024
  printf "  reader/empty:            %8.2fx   %8.2fx\n", rl / el, r / e
  printf "  reader/text:             %8.2fx   %8.2fx\n", rl / tl, r / t
  printf "  side by side/one screen: %8.2fx   %8.2fx\n", wl / rl, w / r
}'
