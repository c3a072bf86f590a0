#!/usr/bin/env bash
# Checks the Debian package: lintian finds no error and no warning, each
# file that the package promises is in its place, and its dependencies on
# Qt were computed.
# Usage: tests/package/check_package.sh PACKAGE.deb
set -euo pipefail
cd "$(dirname "$0")/../.."
package=$1

lintian --fail-on error,warning --display-info "$package"

expected=(
  usr/bin/gramvik
  usr/bin/gramvik-check
  usr/share/applications/gramvik.desktop
  usr/share/icons/hicolor/32x32/apps/gramvik.png
  usr/share/icons/hicolor/256x256/apps/gramvik.png
  usr/share/icons/hicolor/scalable/apps/gramvik.svg
  usr/share/metainfo/gramvik.metainfo.xml
  usr/share/gramvik/example.txt
  usr/share/man/man1/gramvik.1.gz
  usr/share/man/man1/gramvik-check.1.gz
  usr/share/bash-completion/completions/gramvik-check
  usr/share/doc/gramvik/copyright
  usr/share/doc/gramvik/changelog.gz
)
# The language server is packaged from the day its folder is built.
if [ -f lsp/CMakeLists.txt ]; then
  expected+=(usr/bin/gramvik-lsp usr/share/man/man1/gramvik-lsp.1.gz)
fi

contents=$(dpkg-deb -c "$package" | awk '{ sub(/^\.\//, "", $6); print $6 }')
missing=0
for file in "${expected[@]}"; do
  if ! grep -qxF "$file" <<<"$contents"; then
    echo "$package: $file is missing" >&2
    missing=1
  fi
done

depends=$(dpkg-deb -f "$package" Depends)
depended=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
for library in libqt6widgets6 libstdc++6 libc6; do
  if ! grep -qxF "$library" <<<"$depended"; then
    echo "$package: Depends has no $library: $depends" >&2
    missing=1
  fi
done
exit $missing
