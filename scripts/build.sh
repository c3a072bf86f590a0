#!/usr/bin/env bash
# Installs what is missing, then configures and builds one preset in build/.
# Usage: scripts/build.sh [PRESET]
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${1:-default}
scripts/install-packages.sh \
  cmake make g++ pkg-config \
  qt6-base-dev fonts-liberation2 libicu-dev libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --parallel "$(nproc)"
