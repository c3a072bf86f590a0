#!/usr/bin/env bash
# Builds gramvik-check, generates grammars of 1, 10 and 100 MB (valid ones,
# and ones with a fault on every fiftieth line), and prints for each the
# median time of a check with its tables written, the throughput, the peak
# memory, and the time against `wc -l` on the same file.
# Usage: bench/run.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-5}
scripts/build.sh default >/dev/null
scripts/install-packages.sh time

bin=build/default
data=build/bench
mkdir -p "$data"

now() { date +%s%N; }

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Prints the median wall time in nanoseconds of RUNS runs of a command,
# and its largest peak resident size in KiB.
measure() {
  local times=() start end kib peak=0
  for ((i = 0; i < runs; i++)); do
    start=$(now)
    /usr/bin/time -f %M -o "$data/peak" "$@" >/dev/null || true
    end=$(now)
    times+=($((end - start)))
    kib=$(tail -n 1 "$data/peak")
    ((kib > peak)) && peak=$kib
  done
  echo "$(printf '%s\n' "${times[@]}" | median) $peak"
}

printf '%-8s %-7s %9s %10s %9s %11s %9s %8s\n' grammar kind bytes "median s" "MB/s" "peak MiB" "peak/in" "x wc -l"
for size in 1 10 100; do
  for kind in valid faulty; do
    file="$data/$kind-$size.txt"
    [ -f "$file" ] || "$bin/bench/generate_grammar" "$size" $([ "$kind" = faulty ] && echo --faulty) >"$file"
    bytes=$(stat -c %s "$file")
    read -r check checkPeak < <(measure "$bin/cli/gramvik-check" "$file")
    read -r wc _ < <(measure wc -l "$file")
    awk -v n="$size MB" -v k="$kind" -v b="$bytes" -v t="$check" -v p="$checkPeak" -v w="$wc" 'BEGIN {
      printf "%-8s %-7s %9d %10.3f %9.1f %11.1f %9.2f %8.1f\n", n, k, b, t / 1e9, b / (t / 1e9) / 1e6, p / 1024, p * 1024 / b, t / w
    }'
  done
done
