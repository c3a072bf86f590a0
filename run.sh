#!/usr/bin/env bash
# Builds Gramvik and checks a grammar: example.txt unless given arguments,
# which go to gramvik-check as they are.
set -euo pipefail
cd "$(dirname "$0")"
scripts/build.sh default >&2
if [ $# -eq 0 ]; then
  set -- example.txt
fi
exec build/default/cli/gramvik-check "$@"
