#!/usr/bin/env bash
# Measures the stalls of the reader's user-interface thread while Refresh All runs over a data
# folder of 500 channels (stored feeds of 100 items each, generated) whose feeds are served from
# 127.0.0.1, and prints the largest stalls, what handled them, and the refresh's wall time.
#
#   bench/ui-latency.sh           CHANNELS=500 ITEMS=100 by default
#   SEED=1                        serve the stored feeds themselves (nothing new); by default the
#                                 served feeds are another generation (SEED=2), all items new
#   EMBED_IMAGES=yes              keep the channels' embedded-image downloads (one or two requests
#                                 more per new item; off by default to keep the run short)
#   DELAY_MS=N                    latency the server adds to each request, by default 0
#   LAYOUT=wide                   a wide window with the panes side by side, by default the
#                                 phone-sized one
#   GEN_FEEDS=..., SERVE=...      the tools, by default ../shared/bench/gen_feeds.py and serve.py
#   BUILD=folder                  the build folder, by default build-bench
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
generator=${GEN_FEEDS:-$root/../shared/bench/gen_feeds.py}
server=${SERVE:-$root/../shared/bench/serve.py}
channels=${CHANNELS:-500}
items=${ITEMS:-100}
seed=${SEED:-2}
delay=${DELAY_MS:-0}
build=${BUILD:-$root/build-bench}

for tool in "$generator" "$server"; do
  [ -f "$tool" ] || { echo "not found: $tool (set GEN_FEEDS or SERVE)" >&2; exit 1; }
done
command -v python3 >/dev/null || { echo "python3 is needed for the feeds and the server" >&2; exit 1; }

"$root/scripts/install-deps"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTW_BUILD_BENCH=ON -DTW_BUILD_TESTS=OFF \
  >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target reader-startup-bench ui-latency-bench \
  >/dev/null

work=$(mktemp -d)
server_pid=""
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT

mkdir -p "$work/served"
python3 "$server" "$work/served" --port 0 --delay-ms "$delay" --duration 3600 \
  >"$work/serve.out" 2>"$work/serve.err" &
server_pid=$!
port=""
for _ in $(seq 50); do
  port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/serve.out")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "the server did not start" >&2; exit 1; }

# The stored feeds, and what the server answers for them: both name the server's port.
python3 "$generator" "$work/stored" --feeds "$channels" --items "$items" --port "$port" >/dev/null
python3 "$generator" "$work/served" --feeds "$channels" --items "$items" --port "$port" \
  --seed "$seed" >/dev/null
"$build/bench/reader-startup-bench" prepare "$work/Documents" "$work/stored/feeds.opml" \
  "$work/stored/feeds"
if [ "${EMBED_IMAGES:-no}" != yes ]; then
  sed -i 's/tw_dwnldEmbedImages="yes"/tw_dwnldEmbedImages="no"/g' \
    "$work/Documents/TWChannelsData/TWChannels.opml"
fi

mkdir -p "$work/home/.config" "$work/home/run"
chmod 700 "$work/home/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/home/run"
export XDG_DOCUMENTS_DIR="$work/Documents" no_proxy='*'
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

echo "channels=$channels items=$items seed=$seed delay_ms=$delay embed_images=${EMBED_IMAGES:-no}" \
  "layout=${LAYOUT:-phone}"
TW_BENCH_LAYOUT=${LAYOUT:-phone} "$build/bench/ui-latency-bench"
python3 -c 'import json, sys, urllib.request
print("server", json.load(urllib.request.urlopen(sys.argv[1])))' "http://127.0.0.1:$port/__stats"
