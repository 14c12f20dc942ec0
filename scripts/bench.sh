#!/usr/bin/env bash
# Builds (optimised) and runs every benchmark under bench/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export BAYPARK_BUILD_DIR="${BAYPARK_BUILD_DIR:-$root/build-release}"
export BAYPARK_BUILD_TYPE=Release
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
# llvmpipe page-faults every frame with glibc's default malloc thresholds.
export GLIBC_TUNABLES=glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=268435456
for b in "$BAYPARK_BUILD_DIR"/bench/*; do
  [ -f "$b" ] && [ -x "$b" ] || continue  # files only: bench/CMakeFiles is a directory
  echo "== $(basename "$b")"
  "$b"
done
