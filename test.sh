#!/usr/bin/env bash
# Builds Gramvik and runs every test; exits non-zero when any test fails.
# The window's tests run offscreen, and one starts the real window on a
# virtual X display.
set -euo pipefail
cd "$(dirname "$0")"
scripts/build.sh default
scripts/install-packages.sh xvfb xauth xdotool
ctest --preset default --parallel "$(nproc)"
