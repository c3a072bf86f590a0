#!/usr/bin/env bash
# Builds Gramvik and starts its window in the folder it is run from, with
# the arguments as given there: run here, beside example.txt, "Пример"
# loads it at once.
set -euo pipefail
here=$(dirname "$0")
(cd "$here" && scripts/build.sh default >&2)
exec "$here/build/default/window/gramvik" "$@"
