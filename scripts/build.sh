#!/usr/bin/env bash
# Configures and builds into build/ (or $BAYPARK_BUILD_DIR), with $BAYPARK_JOBS
# compile jobs (all cores by default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BAYPARK_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BAYPARK_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
cmake --build "$build" --parallel "${BAYPARK_JOBS:-$(nproc)}"
