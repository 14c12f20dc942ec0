#!/usr/bin/env bash
# Builds the web build into build-web/ (or $BAYPARK_WEB_BUILD_DIR): the same
# CMake targets as the desktop, compiled by emscripten against the libraries
# scripts/web-deps.sh keeps in its cache. Runs web-deps.sh first (quick once
# its cache is filled). Needs scripts/setup-web.sh once.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BAYPARK_WEB_BUILD_DIR:-$root/build-web}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"   # emscripten's acorn, under any node
prefix="$("$root/scripts/web-deps.sh" | tail -n1)"
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BAYPARK_WEB_BUILD_TYPE:-Release}" \
  -DBAYPARK_TESTS=OFF -DBAYPARK_BENCH=OFF -DBAYPARK_WEB_PREFIX="$prefix" "$@" >/dev/null
cmake --build "$build" --parallel "${BAYPARK_JOBS:-$(nproc)}" --target baypark baypark_page
