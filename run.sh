#!/usr/bin/env bash
# Builds Gramvik and starts its window here, where example.txt is, so that
# "Пример" loads it at once.
set -euo pipefail
cd "$(dirname "$0")"
scripts/build.sh default >&2
exec build/default/window/gramvik "$@"
