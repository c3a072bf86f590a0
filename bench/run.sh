#!/usr/bin/env bash
# Builds gramvik-check, generates grammars of 1, 10 and 100 MB (valid ones,
# and ones with a fault on every fiftieth line) in Windows-1251 and in UTF-8,
# and prints for each, on 1 thread, 2 threads and all cores, the median time
# of a check with its tables written, the throughput, the peak memory and
# its ratio to the input, and the time against `wc -l` on the same file,
# measured in the same run. Then the cost of --json against the text output,
# 100 MB against 10 MB, and a check of example.txt against /bin/true.
# Usage: bench/run.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-5}
scripts/build.sh default >/dev/null
scripts/install-packages.sh time hyperfine

bin=build/default
data=build/bench
check=$bin/cli/gramvik-check
cores=$(nproc)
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

grammar() { # SIZE KIND ENCODING: the file, generated once
  local file="$data/$2-$1.txt"
  [ -f "$file" ] || "$bin/bench/generate_grammar" "$1" $([ "$2" = faulty ] && echo --faulty) >"$file"
  if [ "$3" = utf-8 ]; then
    [ -f "$data/$2-$1.utf8.txt" ] || iconv -f windows-1251 -t utf-8 "$file" >"$data/$2-$1.utf8.txt"
    file="$data/$2-$1.utf8.txt"
  fi
  echo "$file"
}

declare -A seconds
printf '%-7s %-12s %-7s %7s %10s %9s %8s %9s %8s %8s\n' \
  grammar encoding kind threads "median s" "MB/s" "peak MiB" "peak/in" "x wc -l" ""
for size in 1 10 100; do
  for encoding in windows-1251 utf-8; do
    for kind in valid faulty; do
      file=$(grammar "$size" "$kind" "$encoding")
      bytes=$(stat -c %s "$file")
      read -r wc _ < <(measure wc -l "$file")
      for threads in 1 2 "$cores"; do
        read -r t peak < <(measure "$check" --encoding "$encoding" --threads "$threads" "$file")
        seconds[$size-$encoding-$kind-$threads]=$t
        awk -v n="$size MB" -v e="$encoding" -v k="$kind" -v th="$threads" -v b="$bytes" -v t="$t" -v p="$peak" \
          -v w="$wc" 'BEGIN {
          printf "%-7s %-12s %-7s %7d %10.3f %9.1f %8.1f %9.2f %8.1f\n", n, e, k, th, t / 1e9, b / (t / 1e9) / 1e6,
            p / 1024, p * 1024 / b, t / w
        }'
      done
    done
  done
done

echo
file=$(grammar 100 valid windows-1251)
read -r json _ < <(measure "$check" --json "$file")
awk -v j="$json" -v t="${seconds[100-windows-1251-valid-$cores]}" \
  'BEGIN { printf "--json against the text output, 100 MB valid, %s threads: %.2fx\n", "all", j / t }'
for encoding in windows-1251 utf-8; do
  for threads in 1 2 "$cores"; do
    awk -v e="$encoding" -v th="$threads" -v a="${seconds[100-$encoding-valid-$threads]}" \
      -v b="${seconds[10-$encoding-valid-$threads]}" \
      'BEGIN { printf "100 MB against 10 MB, %s, %d threads: %.1fx\n", e, th, a / b }'
  done
done
for threads in 1 2 "$cores"; do
  awk -v th="$threads" -v u="${seconds[100-utf-8-valid-$threads]}" -v w="${seconds[100-windows-1251-valid-$threads]}" \
    'BEGIN { printf "UTF-8 throughput against Windows-1251, 100 MB valid, %d threads: %.2fx\n", th, w / u }'
done
echo
hyperfine -N --warmup 20 --runs 300 --style basic /bin/true "$check example.txt" 2>&1 | grep -E 'Time|faster'
