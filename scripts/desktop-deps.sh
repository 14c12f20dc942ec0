#!/usr/bin/env bash
# Builds the libraries the desktop program links statically, from Debian's
# own source packages, into a cache folder outside the repo:
# - SDL2 with every back end it can load at run time loaded at run time
#   (PulseAudio, ALSA, JACK, sndio, X11 and its extensions, Wayland, libdecor,
#   KMS/DRM, libsamplerate). Debian's shared libSDL2 links them all, and with
#   them libpulse's own (sndfile, FLAC, Vorbis, mp3lame, Opus, systemd, dbus,
#   gcrypt...): 3 MB of memory in a game that draws through X11 alone and,
#   under a null sound card, plays through none of them.
# - SDL2_mixer with only its WAV codec (the game's clips and music are WAV),
#   against that SDL2. Debian's shared libSDL2_mixer brings fifteen libraries
#   of its own, its codecs' and theirs (FluidSynth, GLib, JACK, modplug,
#   Vorbis, Opus...), that every start would load and map.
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
key="$(echo "2-sdl${SDL2_VERSION}-mix${SDL2_MIXER_VERSION}" | tr -c 'A-Za-z0-9.+\n-' '_')"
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
  debian_cmake_build "" "$prefix" "$work" "$jobs" "$1" "$2" -DCMAKE_INSTALL_LIBDIR=lib "${@:3}"
}

if ! done_mark sdl2; then
  say "SDL2 $SDL2_VERSION, static, back ends loaded at run time (once, about a minute on 2 cores)"
  s="$(debian_source_fetch libsdl2 "$SDL2_VERSION")"
  # The *_SHARED options are SDL's defaults (Debian's package turns them
  # off); named here so a changed default cannot link a back end again.
  # Position-independent, for the game's PIE executable.
  cmake_build sdl2 "$s" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_STATIC_PIC=ON -DSDL_TEST=OFF \
    -DSDL_TESTS=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_RPATH=OFF \
    -DSDL_PULSEAUDIO_SHARED=ON -DSDL_ALSA_SHARED=ON -DSDL_JACK_SHARED=ON -DSDL_PIPEWIRE_SHARED=ON \
    -DSDL_SNDIO_SHARED=ON -DSDL_LIBSAMPLERATE_SHARED=ON -DSDL_X11_SHARED=ON \
    -DSDL_WAYLAND_SHARED=ON -DSDL_WAYLAND_LIBDECOR_SHARED=ON -DSDL_KMSDRM_SHARED=ON
  if [ ! -e "$prefix/lib/libSDL2.a" ] || [ ! -e "$prefix/lib/cmake/SDL2/SDL2Config.cmake" ]; then
    say "the SDL2 build installed no lib/libSDL2.a and lib/cmake/SDL2 into $prefix"
    exit 1
  fi
  # Every back end SDL found must be one it loads: a *_DYNAMIC name for
  # each, and no back-end library in what its CMake files link.
  config="$prefix/include/SDL2/SDL_config.h"
  for lib in $(sed -n 's/^#define SDL_[A-Z0-9_]*_DYNAMIC[A-Z0-9_]* "\(.*\)"$/\1/p' "$config"); do
    ldconfig -p | awk -v n="$lib" '$1 == n {found = 1} END {exit !found}' ||
      { say "SDL2 would load $lib at run time, which ldconfig does not know"; exit 1; }
  done
  linked="$(grep -h 'INTERFACE_LINK_LIBRARIES' "$prefix"/lib/cmake/SDL2/SDL2staticTargets.cmake)"
  if grep -Eq 'pulse|asound|jack|sndio|X11|Xext|wayland|decor|drm|gbm|xkbcommon|samplerate' <<<"$linked"; then
    say "the static SDL2 still links a back end: $linked"
    exit 1
  fi
  mark_done sdl2
fi

if ! done_mark sdl2-mixer; then
  say "SDL2_mixer $SDL2_MIXER_VERSION, WAV only, static (once, a few seconds)"
  s="$(debian_source_fetch libsdl2-mixer "$SDL2_MIXER_VERSION")"
  # Against the SDL2 above. Position-independent, for the game's PIE
  # executable.
  cmake_build sdl2-mixer "$s" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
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
