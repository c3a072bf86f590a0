#!/usr/bin/env bash
# Installs what is missing, then configures and builds one preset in build/.
# Usage: scripts/build.sh [PRESET]
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${1:-default}
packages=(cmake make g++ pkg-config
  qt6-base-dev qt6-svg-dev qt6-translations-l10n fonts-liberation2 libicu-dev libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev)
# The fuzz targets are built with clang and its libFuzzer.
[ "$preset" = fuzz ] && packages+=(clang libclang-rt-dev)
# The package's dependencies are computed by dpkg-shlibdeps.
[ "$preset" = package ] && packages+=(dpkg-dev)
scripts/install-packages.sh "${packages[@]}"

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --parallel "$(nproc)"
