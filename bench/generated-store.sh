# Sourced by the benchmarks that run the reader's code over a generated data folder, after `root`
# is set. Reads GEN_FEEDS, CHANNELS (500), ITEMS (100) and BUILD (build-bench) from the
# environment into generator, channels, items and build.
generator=${GEN_FEEDS:-$root/../shared/bench/gen_feeds.py}
channels=${CHANNELS:-500}
items=${ITEMS:-100}
build=${BUILD:-$root/build-bench}

# generated_store TARGET...: builds reader-startup-bench and the targets (Release), generates
# $channels feeds of $items items into a temporary folder $work (gone at exit), makes the data
# folder $work/Documents of them, and points HOME and the XDG folders into $work, so that nothing
# touches the user's own settings or data.
generated_store() {
  [ -f "$generator" ] || { echo "feed generator not found: $generator (set GEN_FEEDS)" >&2; exit 1; }
  command -v python3 >/dev/null || { echo "python3 is needed to generate the feeds" >&2; exit 1; }

  "$root/scripts/install-deps"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTW_BUILD_BENCH=ON -DTW_BUILD_TESTS=OFF \
    >/dev/null
  cmake --build "$build" --parallel "$(nproc)" --target reader-startup-bench "$@" >/dev/null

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
}
