#!/usr/bin/env bash
# Builds the package preset and makes the Debian package of it,
# build/package/gramvik_VERSION_ARCH.deb, the only one there.
# Usage: scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh package >&2
rm -f build/package/*.deb
cpack --preset package >/dev/null
ls build/package/*.deb
