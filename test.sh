#!/usr/bin/env bash
# Builds Gramvik and runs every test; exits non-zero when any test fails.
# The tests run in the release build, again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and, but for the window's, under
# ThreadSanitizer, where any finding fails. The window's tests run
# offscreen, and one starts the real window on a virtual X display. The
# Debian package is made and checked by lintian and by its contents.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh xvfb xauth xdotool lintian neovim
for preset in default sanitize tsan; do
  scripts/build.sh "$preset"
  ctest --preset "$preset" --parallel "$(nproc)"
done
package=$(scripts/package.sh)
tests/package/check_package.sh "$package"
# A short fuzzing run of each target, also under both sanitizers.
fuzz/run.sh 30
