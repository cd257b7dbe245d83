# Sourced by the benchmark scripts. median_of: the median of the numbers on standard input, one per
# line; nothing when there are none.
median_of() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# median_of_mode RESULTS MODE FIELD: the median of FIELD over the lines "mode=MODE ... FIELD=value"
# of the results file.
median_of_mode() {
  sed -n "s/^mode=$2 .* $3=\([0-9.]*\).*/\1/p" "$1" | median_of
}
