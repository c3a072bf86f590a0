#!/usr/bin/env bash
# Runs each fuzz target for SECONDS (30 unless given), starting from the seed
# corpus (the language server's own in fuzz/lsp_seeds) and from what earlier
# runs kept in build/fuzz/corpus. A finding fails the run; its input is saved
# in build/fuzz/findings.
# Usage: fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
scripts/build.sh fuzz
for target in check_fuzzer differential_fuzzer analysis_fuzzer diagram_fuzzer lsp_fuzzer; do
  seeds=fuzz/seeds
  [ "$target" = lsp_fuzzer ] && seeds=fuzz/lsp_seeds
  corpus=build/fuzz/corpus/$target
  findings=build/fuzz/findings/$target
  log=build/fuzz/$target.log
  mkdir -p "$corpus" "$findings"
  echo "$target: fuzzing for $seconds s"
  if ! "build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "$seeds" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$target: finding saved in $findings" >&2
    exit 1
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$log"
done
