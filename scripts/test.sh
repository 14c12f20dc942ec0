#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the desktop suite
# with CTest, then the web build in a headless browser (scripts/test-web.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
(cd "${BAYPARK_BUILD_DIR:-$root/build}" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)
"$root/scripts/test-web.sh"
