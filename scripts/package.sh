#!/usr/bin/env bash
# Builds the Debian package: an optimised build without tests or benchmarks
# in build-package/ (or $BAYPARK_PACKAGE_DIR), installed into /usr, packed
# by CPack with its runtime dependencies worked out by dpkg-shlibdeps.
# BAYPARK_JOBS caps the compile jobs. Prints the path of the .deb; install
# it with: sudo apt install ./build-package/baypark_*.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BAYPARK_PACKAGE_DIR:-$root/build-package}"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DBAYPARK_TESTS=OFF -DBAYPARK_BENCH=OFF -DBAYPARK_MIXER_PREFIX="$("$root/scripts/desktop-deps.sh")" >/dev/null
cmake --build "$build" --parallel "${BAYPARK_JOBS:-$(nproc)}"
cd "$build"
rm -f baypark_*.deb
cpack -G DEB >/dev/null
ls "$build"/baypark_*.deb
