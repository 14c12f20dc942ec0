#!/usr/bin/env bash
# Builds the libraries the desktop program links statically, from Debian's
# own source packages, into a cache folder outside the repo: SDL2_mixer with
# only its WAV codec (the game's clips and music are WAV). Debian's shared
# libSDL2_mixer brings fifteen libraries of its own, its codecs' and theirs
# (FluidSynth, GLib, JACK, modplug, Vorbis, Opus...), that every start would
# load and map.
#
# The folder is named after the versions that go into it, so a Debian update
# starts a fresh one, and each step is skipped once its output is there.
# Prints the prefix on its last line; `--print-prefix` only prints where it
# is (or would be), without building. Needs scripts/setup.sh's packages and
# deb-src lines (scripts/setup.sh runs this script itself).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${BAYPARK_JOBS:-$(nproc)}"
# shellcheck source=debian-source.sh
source "$root/scripts/debian-source.sh"

SDL2_VERSION="$(debian_pkg_version libsdl2-dev)"
SDL2_MIXER_VERSION="$(debian_pkg_version libsdl2-mixer-dev)"
# Bump the leading number when this script changes how a library is built.
key="$(echo "1-sdl${SDL2_VERSION}-mix${SDL2_MIXER_VERSION}" | tr -c 'A-Za-z0-9.+\n-' '_')"
cache="${BAYPARK_DESKTOP_CACHE:-$HOME/.cache/baypark-desktop}"
prefix="$cache/$key"
if [ "${1:-}" = "--print-prefix" ]; then
  echo "$prefix"
  exit 0
fi

work="$prefix/.work"
mkdir -p "$prefix" "$work"
say() { echo "desktop-deps: $*" >&2; }
done_mark() { [ -e "$prefix/.done-$1" ]; }
mark_done() { touch "$prefix/.done-$1"; }

cmake_build() {   # NAME SOURCE_DIR [cmake args...]
  local name="$1" source="$2"
  shift 2
  local b="$work/$name"
  cmake -S "$source" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib "$@" >"$work/$name.configure.log" 2>&1 ||
    { cat "$work/$name.configure.log" >&2; exit 1; }
  cmake --build "$b" --parallel "$jobs" >"$work/$name.build.log" 2>&1 ||
    { tail -n 40 "$work/$name.build.log" >&2; exit 1; }
  cmake --install "$b" >"$work/$name.install.log" 2>&1 ||
    { cat "$work/$name.install.log" >&2; exit 1; }
  rm -rf "$b"   # installed: the build tree is not needed again
}

if ! done_mark sdl2-mixer; then
  say "SDL2_mixer $SDL2_MIXER_VERSION, WAV only, static (once, a few seconds)"
  s="$(debian_source_fetch libsdl2-mixer "$SDL2_MIXER_VERSION")"
  # Against Debian's SDL2 (its headers; the program links the shared
  # libSDL2). Position-independent, for the game's PIE executable.
  cmake_build sdl2-mixer "$s" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS= -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF
  if [ ! -e "$prefix/lib/libSDL2_mixer.a" ] || [ ! -e "$prefix/include/SDL2/SDL_mixer.h" ]; then
    say "the SDL2_mixer build installed no lib/libSDL2_mixer.a and include/SDL2/SDL_mixer.h into $prefix"
    exit 1
  fi
  mark_done sdl2-mixer
fi

echo "$prefix"
