#!/usr/bin/env bash
# Starts the real gramvik on a virtual X display, finds its window by its
# caption, checks where it stands, clicks "Exit" with the mouse and expects
# the program to end with status 0; then starts it again with a grammar
# file named on the command line and finds the window by the caption that
# names the file.
# Usage: window_smoke_test.sh PATH-TO-GRAMVIK
set -euo pipefail
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
  echo "xvfb-run or xdotool is missing: skipped"
  exit 77
fi

# Clicks "Exit" (at 544, 360, 137 by 25) in window $1 and waits for process
# $2 to end with status 0.
exit_by_button() {
  xdotool mousemove --window "$1" 612 372 click 1
  for ((i = 0; i < 100; i++)); do
    kill -0 "$2" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$2" 2>/dev/null; then
    echo "gramvik did not end on Exit"
    kill "$2"
    exit 1
  fi
  wait "$2"
}

# Runs on the virtual display: this script starts itself again under xvfb-run.
if [ "${1:-}" = --on-display ]; then
  gramvik=$2
  "$gramvik" &
  pid=$!
  id=$(timeout 30 xdotool search --sync --name '^Грамвик БНФ$' | head -n 1)
  geometry=$(xdotool getwindowgeometry "$id")
  echo "$geometry"
  grep -q 'Position: 189,121' <<<"$geometry"
  grep -q 'Geometry: 696x432' <<<"$geometry"
  exit_by_button "$id" "$pid"

  folder=$(mktemp -d)
  trap 'rm -rf "$folder"' EXIT
  printf 'S = "\xe0" A .\r\nA = "x" .\r\n' >"$folder/smoke grammar.txt"
  HOME=$folder "$gramvik" "$folder/smoke grammar.txt" &
  pid=$!
  id=$(timeout 30 xdotool search --sync --name '^smoke grammar\.txt — Грамвик БНФ$' | head -n 1)
  exit_by_button "$id" "$pid"
  exit
fi
exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --on-display "$(realpath "$1")"
