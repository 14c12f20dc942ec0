#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the desktop suite
# with CTest, every fuzz target for a short while, then the web build in a
# headless browser (scripts/test-web.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
(cd "${BAYPARK_BUILD_DIR:-$root/build}" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)
# Every fuzz target briefly (scripts/fuzz.sh runs them longer), after its
# regression inputs; BAYPARK_FUZZ_SECONDS=0 skips this.
seconds="${BAYPARK_FUZZ_SECONDS:-15}"
if [ "$seconds" != 0 ]; then
  "$root/scripts/fuzz.sh" "$seconds"
fi
"$root/scripts/test-web.sh"
