#!/usr/bin/env bash
# Installs what the web build needs, builds it (libraries from the cache)
# and plays it in headless Chromium set up as a phone (tests/web/play.mjs),
# after the page's update test (tests/web/update.test.mjs).
# Screenshots go to <build-web>/web-test-shots.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BAYPARK_WEB_BUILD_DIR:-$root/build-web}"
"$root/scripts/setup-web.sh"
"$root/scripts/build-web.sh"
# A new build reaches a page that ran the old one (the page step on stand-in
# builds, in Chromium), then the real game.
node --test "$root/tests/web/update.test.mjs"
exec node "$root/tests/web/play.mjs" "$build" "$build/web-test-shots"
