#!/usr/bin/env bash
# Configures and builds into build/ (or $BAYPARK_BUILD_DIR), with $BAYPARK_JOBS
# compile jobs (all cores by default), linking the static SDL2 and the WAV and
# Ogg Vorbis SDL2_mixer of scripts/desktop-deps.sh (built first if they are not there
# yet).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BAYPARK_BUILD_DIR:-$root/build}"
mixer="$("$root/scripts/desktop-deps.sh")"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BAYPARK_BUILD_TYPE:-RelWithDebInfo}" \
  -DBAYPARK_MIXER_PREFIX="$mixer" "$@" >/dev/null
cmake --build "$build" --parallel "${BAYPARK_JOBS:-$(nproc)}"
