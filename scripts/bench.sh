#!/usr/bin/env bash
# Builds (optimised) and runs every benchmark under bench/, the web build's too.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export BAYPARK_BUILD_DIR="${BAYPARK_BUILD_DIR:-$root/build-release}"
export BAYPARK_BUILD_TYPE=Release
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
for b in "$BAYPARK_BUILD_DIR"/bench/*; do
  [ -f "$b" ] && [ -x "$b" ] || continue  # files only: bench/CMakeFiles is a directory
  echo "== $(basename "$b")"
  if [ "$(basename "$b")" = render_bench ]; then
    # Unpaced frames: llvmpipe page-faults every frame with glibc's default
    # malloc thresholds. frame_cost_bench measures the game as players run it.
    GLIBC_TUNABLES=glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=268435456 "$b"
  else
    "$b"
  fi
done

# The web build's figures, in headless Chromium (sizes, Lighthouse's mobile
# report, start-up, frames, memory).
echo "== web_bench"
"$root/scripts/setup-web.sh" --bench
"$root/scripts/build-web.sh"
node "$root/bench/web/web_bench.mjs" "${BAYPARK_WEB_BUILD_DIR:-$root/build-web}"
