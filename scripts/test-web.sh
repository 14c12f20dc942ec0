#!/usr/bin/env bash
# Installs what the web build needs, builds it (libraries from the cache)
# and plays it in headless Chromium set up as a phone (tests/web/play.mjs).
# Screenshots go to <build-web>/web-test-shots.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BAYPARK_WEB_BUILD_DIR:-$root/build-web}"
"$root/scripts/setup-web.sh"
"$root/scripts/build-web.sh"
exec node "$root/tests/web/play.mjs" "$build" "$build/web-test-shots"
