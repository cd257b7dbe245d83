# Sourced by the benchmark scripts. median_of: the median of the numbers on standard input, one per
# line; nothing when there are none.
median_of() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
