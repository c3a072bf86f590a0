#!/usr/bin/env bash
# Builds Gramvik and runs every test; exits non-zero when any test fails.
set -euo pipefail
cd "$(dirname "$0")"
scripts/build.sh default
ctest --preset default --parallel "$(nproc)"
