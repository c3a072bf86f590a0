#!/usr/bin/env bash
# Builds gramvik-check, takes the first 10,000 rules of a generated grammar,
# and prints the median time of its check and of its --diagrams run, into a
# new folder and over the files of the run before, with the ratio of each
# to the check. The diagrams go to a folder of their own inside DIR, which
# defaults to build/bench; give a folder on another file system (/dev/shm,
# say) to see what the disk adds.
# Usage: bench/diagrams.sh [RUNS] [DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-5}
scripts/build.sh default >/dev/null

bin=build/default
data=build/bench
# Each run of a new folder removes this one, never DIR itself.
out=${2:-$data}/gramvik-diagrams
mkdir -p "$data"
grammar="$data/rules-10000.txt"
[ -f "$grammar" ] || "$bin/bench/generate_grammar" 2 | head -n 10000 >"$grammar"

now() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The median wall time in nanoseconds of RUNS runs; BEFORE runs before each.
measure() {
  local before=$1 times=() start end
  shift
  for ((i = 0; i < runs; i++)); do
    eval "$before"
    start=$(now)
    "$@" >/dev/null
    end=$(now)
    times+=($((end - start)))
  done
  printf '%s\n' "${times[@]}" | median
}

check=$(measure : "$bin/cli/gramvik-check" "$grammar")
fresh=$(measure 'rm -rf "$out"' "$bin/cli/gramvik-check" --diagrams "$out" "$grammar")
again=$(measure : "$bin/cli/gramvik-check" --diagrams "$out" "$grammar")
files=$(find "$out" -type f | wc -l)
bytes=$(du -sb "$out" | cut -f1)

printf '%-30s %10s %8s\n' "10,000 rules ($(stat -c %s "$grammar") bytes)" "median s" "x check"
for row in "check:$check" "--diagrams, new folder:$fresh" "--diagrams, over the last run:$again"; do
  awk -v n="${row%%:*}" -v t="${row##*:}" -v c="$check" 'BEGIN { printf "%-30s %10.3f %8.1f\n", n, t / 1e9, t / c }'
done
echo "$files files, $((bytes / 1000000)) MB in $out"
