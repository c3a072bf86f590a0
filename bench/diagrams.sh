#!/usr/bin/env bash
# Builds gramvik-check and the file system's floor (bench/file_floor.c),
# takes the first 10,000 rules of a generated grammar, and prints, run in
# pairs and as medians, the wall and kernel time of --diagrams against the
# floor (the same number of files of the same sizes, each created under a
# temporary name, written and renamed into place), into a new folder and
# over the files of the run before, and of --diagrams-page against one file
# of its size written the same way; the pair's ratio is taken pair by pair.
# The files go to folders of their own inside DIR, which defaults to
# build/bench; give a folder on another file system (/dev/shm, say) to see
# what the disk adds.
# Usage: bench/diagrams.sh [RUNS] [DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-5}
scripts/build.sh default >/dev/null

bin=build/default
data=build/bench
# Each run of a new folder removes these, never DIR itself.
out=${2:-$data}/gramvik-diagrams
floor=${2:-$data}/gramvik-floor
pages=${2:-$data}/gramvik-pages
mkdir -p "$data" "$pages"
grammar="$data/rules-10000.txt"
[ -f "$grammar" ] || "$bin/bench/generate_grammar" 2 | head -n 10000 >"$grammar"
check=("$bin/cli/gramvik-check")

# The sizes of the files a run writes, for the floor to write as many.
rm -rf "$out"
"${check[@]}" --diagrams "$out" "$grammar" >/dev/null
(cd "$out" && find . -maxdepth 1 -type f -printf '%f %s\n') >"$data/diagram-sizes"
"${check[@]}" --diagrams-page "$pages/page.html" "$grammar" >/dev/null
echo "floor.html $(stat -c %s "$pages/page.html")" >"$data/page-size"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# "wall kernel" seconds of one run of a command.
timed() {
  local TIMEFORMAT='%3R %3S'
  { time "$@" >/dev/null 2>&1; } 2>&1
}

# Runs A and B in turn RUNS times, BEFORE run untimed before each, and
# prints the medians of A's wall and kernel time, B's, and of A/B.
pair() {
  local before=$1 a=$2 b=$3 aw=() ak=() bw=() bk=() ratio=()
  for ((i = 0; i < runs; i++)); do
    eval "$before"
    read -r w k < <(timed $a)
    aw+=("$w") ak+=("$k")
    read -r w k < <(timed $b)
    bw+=("$w") bk+=("$k")
    ratio+=("$(awk -v x="${aw[-1]}" -v y="${bw[-1]}" 'BEGIN { printf "%.3f", (y > 0 ? x / y : 0) }')")
  done
  printf '%8.3f %8.3f %8.3f %8.3f %8.2f\n' "$(printf '%s\n' "${aw[@]}" | median)" \
    "$(printf '%s\n' "${ak[@]}" | median)" "$(printf '%s\n' "${bw[@]}" | median)" \
    "$(printf '%s\n' "${bk[@]}" | median)" "$(printf '%s\n' "${ratio[@]}" | median)"
}

files=$(wc -l <"$data/diagram-sizes")
printf '10,000 rules (%s bytes), %s files of %s MB; median seconds of %s pairs\n' "$(stat -c %s "$grammar")" \
  "$files" "$(du -sm "$out" | cut -f1)" "$runs"
printf '%-32s %8s %8s %8s %8s %8s\n' "" "wall" "kernel" "floor" "kernel" "x floor"
printf '%-32s ' "--diagrams, new folder"
pair 'rm -rf "$out" "$floor"' "${check[*]} --diagrams $out $grammar" "$bin/bench/file_floor $data/diagram-sizes $floor"
printf '%-32s ' "--diagrams, over the last run"
pair : "${check[*]} --diagrams $out $grammar" "$bin/bench/file_floor $data/diagram-sizes $floor"
printf '%-32s ' "--diagrams-page ($(($(stat -c %s "$pages/page.html") / 1000000)) MB)"
pair : "${check[*]} --diagrams-page $pages/page.html $grammar" "$bin/bench/file_floor $data/page-size $pages"
printf '%-32s ' "the check alone"
pair : "${check[*]} $grammar" "${check[*]} $grammar"
