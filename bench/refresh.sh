#!/usr/bin/env bash
# Times `tidewire-cli refresh` of generated feeds (200 feeds of 50 items) served from 127.0.0.1 with
# 0 ms and 50 ms added per request, against newsboat 2.21 `-x reload` with reload-threads 1 and 8
# on the same feeds, each run on a fresh data folder or cache, alternating, and prints the medians
# of wall time, CPU time (user + sys), peak memory and requests with the ratios to newsboat.
# Each run refreshes three times with nothing changed in between, from servers that send ETag and
# Last-Modified and answer a request that names them with 304: the first refresh fetches
# everything, the second and third are the everyday case. newsboat's third reload is the first
# with validators it kept, so it is its unchanged figure.
#
#   bench/refresh.sh              RUNS=3 DELAYS="0 50" FEEDS=200 ITEMS=50
#   MODES="defaults feeds-only"   Tidewire as a new subscription has it (embedded images fetched)
#                                 and with embedded images off, which fetches what newsboat fetches
#   ORIGINS="1 4"                 the feeds all from one server, and spread round-robin over four
#                                 servers on four ports of 127.0.0.1 serving the same files, as real
#                                 subscriptions are spread over many hosts
#   GEN_FEEDS=..., SERVE=...      the tools, by default ../shared/bench/gen_feeds.py and serve.py
#   BUILD=...                     the Release build folder, by default build-bench
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/median.sh"
generator=${GEN_FEEDS:-$root/../shared/bench/gen_feeds.py}
server=${SERVE:-$root/../shared/bench/serve.py}
runs=${RUNS:-3}
delays=${DELAYS:-0 50}
feeds=${FEEDS:-200}
items=${ITEMS:-50}
modes=${MODES:-defaults feeds-only}
origins_list=${ORIGINS:-1 4}
build=${BUILD:-$root/build-bench}
# The server ends by itself after this many seconds should the script not stop it.
server_life=${SERVER_LIFE:-7200}

for tool in "$generator" "$server"; do
  [ -f "$tool" ] || { echo "not found: $tool (set GEN_FEEDS and SERVE)" >&2; exit 1; }
done
command -v python3 >/dev/null || { echo "python3 is needed for the feeds and the server" >&2; exit 1; }

"$root/scripts/install-deps"
# newsboat and GNU time are what Tidewire is measured with, not something it needs.
missing=()
command -v newsboat >/dev/null || missing+=(newsboat)
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends \
    "${missing[@]}" >/dev/null
fi
newsboat --version | head -n 1 | grep -q ' 2\.21' ||
  echo "note: $(newsboat --version | head -n 1), not 2.21: the ratios are not comparable" >&2

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTW_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target tidewire-cli >/dev/null
cli="$build/src/cli/tidewire-cli"

work=$(mktemp -d)
server_pids=()
ports=()
stop_servers() {
  local pid
  for pid in "${server_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  server_pids=()
  ports=()
}
trap 'stop_servers; rm -rf "$work"' EXIT
# Neither program may read or write the user's own settings and caches.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_DOCUMENTS_DIR="$work/home/Documents"
mkdir -p "$HOME"
results="$work/results.txt"

# serve DIR DELAY: starts one more server on a port the system picks and adds it to `ports`.
serve() {
  local out="$work/serve.out.${#server_pids[@]}" port=""
  python3 "$server" "$1" --port 0 --delay-ms "$2" --duration "$server_life" --etag \
    >"$out" 2>>"$work/serve.err" &
  server_pids+=($!)
  for _ in $(seq 100); do
    port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$out")
    if [ -n "$port" ]; then
      ports+=("$port")
      return
    fi
    sleep 0.1
  done
  echo "the server did not start" >&2
  exit 1
}

# The requests all servers answered so far.
served() {
  python3 -c 'import json, sys, urllib.request
print(sum(json.load(urllib.request.urlopen("http://127.0.0.1:%s/__stats" % port))["requests"]
          for port in sys.argv[1:]))' "${ports[@]}"
}

# spread DIR: hands the generated feeds, which all name the first server, round-robin to the
# servers: feed n of urls.txt goes to server n mod count, in urls.txt, in feeds.opml and in the
# addresses inside the feed (its logo, pictures and links), as a real site serves its own.
spread() {
  python3 - "$1" "${ports[@]}" <<'PY'
import pathlib, sys
folder, ports = pathlib.Path(sys.argv[1]), sys.argv[2:]
first = "http://127.0.0.1:%s" % ports[0]
urls = folder.joinpath("urls.txt").read_text().split()
opml = folder.joinpath("feeds.opml").read_text()
moved = []
for n, url in enumerate(urls):
    origin = "http://127.0.0.1:%s" % ports[n % len(ports)]
    feed = folder / url[len(first) + 1:]
    feed.write_text(feed.read_text(encoding="utf-8").replace(first, origin), encoding="utf-8")
    moved.append(url.replace(first, origin))
    opml = opml.replace('"%s"' % url, '"%s"' % moved[-1])
folder.joinpath("urls.txt").write_text("".join(u + "\n" for u in moved))
folder.joinpath("feeds.opml").write_text(opml)
PY
}

# measure LABEL COMMAND...: one result line with the wall time, CPU time, peak resident memory
# and the number of requests the server answered.
measure() {
  local label=$1 before start end status=0 user sys peak
  shift
  before=$(served)
  start=$(date +%s.%N)
  /usr/bin/time -f '%U %S %M' -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || status=$?
  end=$(date +%s.%N)
  if [ "$status" -ne 0 ]; then
    echo "$label exited with $status:" >&2
    tail -n 3 "$work/stderr" >&2
  fi
  # GNU time puts a line about a failed exit before its own; its wall time has only 10 ms steps.
  read -r user sys peak < <(tail -n 1 "$work/time")
  echo "$label $(awk -v a="$start" -v b="$end" -v u="$user" -v s="$sys" \
    'BEGIN { printf "wall=%.3f cpu=%.2f", b - a, u + s }') peak_kb=$peak" \
    "requests=$(($(served) - before))" | tee -a "$results"
}

refreshes=(1 2 3)

run_tidewire() {
  local mode=$1 feeds_dir=$2 data="$work/tidewire-$1" pass
  rm -rf "$data"
  "$cli" --data-dir "$data" import "$feeds_dir/feeds.opml" >/dev/null
  if [ "$mode" = feeds-only ]; then
    sed -i 's/tw_dwnldEmbedImages="yes"/tw_dwnldEmbedImages="no"/g' "$data/TWChannels.opml"
  fi
  for pass in "${refreshes[@]}"; do
    measure "delay=$delay origins=$origins tool=tidewire-$mode pass=$pass" \
      "$cli" --data-dir "$data" refresh
  done
}

run_newsboat() {
  local threads=$1 feeds_dir=$2 state="$work/newsboat-$1" pass
  rm -rf "$state"
  mkdir -p "$state"
  printf 'reload-threads %d\n' "$threads" >"$state/config"
  for pass in "${refreshes[@]}"; do
    measure "delay=$delay origins=$origins tool=newsboat-$threads pass=$pass" \
      newsboat -u "$feeds_dir/urls.txt" -c "$state/cache.db" -C "$state/config" -x reload
  done
}

for delay in $delays; do
  for origins in $origins_list; do
    feeds_dir="$work/feeds-$delay-$origins"
    mkdir -p "$feeds_dir"
    for ((n = 0; n < origins; n++)); do serve "$feeds_dir" "$delay"; done
    # The feeds name the server's port, so they are made once it is known.
    python3 "$generator" "$feeds_dir" --feeds "$feeds" --items "$items" --port "${ports[0]}" \
      >/dev/null
    [ "$origins" -eq 1 ] || spread "$feeds_dir"
    for ((run = 1; run <= runs; run++)); do
      for mode in $modes; do run_tidewire "$mode" "$feeds_dir"; done
      for threads in 1 8; do run_newsboat "$threads" "$feeds_dir"; done
    done
    stop_servers
  done
done

# median DELAY ORIGINS TOOL PASS FIELD: the median of one field over the runs of one tool's
# refresh number PASS at one delay and number of servers.
median() {
  sed -n "s/^delay=$1 origins=$2 tool=$3 pass=$4 .*$5=\([0-9.]*\).*/\1/p" "$results" | median_of
}

# ratio LABEL TOOL PASS OTHER OTHER_PASS: speed, CPU and peak memory of one against the other.
ratio() {
  awk -v label="$1" -v tw_wall="$(median "$delay" "$origins" "$2" "$3" wall)" \
    -v nb_wall="$(median "$delay" "$origins" "$4" "$5" wall)" \
    -v tw_cpu="$(median "$delay" "$origins" "$2" "$3" cpu)" \
    -v nb_cpu="$(median "$delay" "$origins" "$4" "$5" cpu)" \
    -v tw_kb="$(median "$delay" "$origins" "$2" "$3" peak_kb)" \
    -v nb_kb="$(median "$delay" "$origins" "$4" "$5" peak_kb)" 'BEGIN {
    printf "  %s: %.3gx its speed, CPU %.2f of it, peak memory %.2f of it\n",
      label, nb_wall / tw_wall, tw_cpu / (nb_cpu > 0 ? nb_cpu : 0.01), tw_kb / nb_kb
  }'
}

echo
echo "medians of $runs runs, $feeds feeds x $items items from 127.0.0.1"
for delay in $delays; do
  for origins in $origins_list; do
    echo "delay $delay ms, $origins server(s):"
    printf '  %-20s %5s %8s %8s %8s %9s\n' tool pass "wall s" "cpu s" "peak MB" requests
    for tool in $(for mode in $modes; do echo "tidewire-$mode"; done) newsboat-1 newsboat-8; do
      for pass in "${refreshes[@]}"; do
        printf '  %-20s %5s %8.2f %8.2f %8.1f %9d\n' "$tool" "$pass" \
          "$(median "$delay" "$origins" "$tool" "$pass" wall)" \
          "$(median "$delay" "$origins" "$tool" "$pass" cpu)" \
          "$(awk -v k="$(median "$delay" "$origins" "$tool" "$pass" peak_kb)" 'BEGIN { print k / 1024 }')" \
          "$(median "$delay" "$origins" "$tool" "$pass" requests)"
      done
    done
    for mode in $modes; do
      for threads in 1 8; do
        ratio "tidewire-$mode first against newsboat-$threads first" "tidewire-$mode" 1 \
          "newsboat-$threads" 1
        ratio "tidewire-$mode unchanged against newsboat-$threads unchanged" "tidewire-$mode" 3 \
          "newsboat-$threads" 3
      done
    done
    # What the limits allow: every request waits the delay, 16 at once and 6 to one server.
    awk -v d="$delay" -v o="$origins" -v first="$(median "$delay" "$origins" tidewire-feeds-only 1 requests)" \
      -v same="$(median "$delay" "$origins" tidewire-defaults 3 requests)" \
      -v w1="$(median "$delay" "$origins" tidewire-feeds-only 1 wall)" \
      -v w3="$(median "$delay" "$origins" tidewire-defaults 3 wall)" 'BEGIN {
      at_once = o * 6 < 16 ? o * 6 : 16
      if (d == 0) exit
      f1 = first / at_once * d / 1000; f3 = same / at_once * d / 1000
      printf "  floor of the limits (%d at once): first feeds-only %.2f s (%.2fx), unchanged %.2f s (%.2fx)\n",
        at_once, f1, w1 / f1, f3, w3 / f3
    }'
  done
done
echo "targets: unchanged in the defaults at most 1 request per channel; unchanged at 50 ms on 4"
echo "servers 3x the speed of newsboat-8 unchanged, on 1 server within 1.2x of the floor; first"
echo "feeds-only at 50 ms on 4 servers 2.5x the speed of newsboat-8 and within 1.2x of the floor"
