#!/usr/bin/env bash
# Builds the libraries the desktop program links statically, from Debian's
# own source packages, into a cache folder outside the repo:
# - SDL2 with every back end it can load at run time loaded at run time
#   (PulseAudio, ALSA, JACK, sndio, X11 and its extensions, Wayland, libdecor,
#   KMS/DRM, libsamplerate). Debian's shared libSDL2 links them all, and with
#   them libpulse's own (sndfile, FLAC, Vorbis, mp3lame, Opus, systemd, dbus,
#   gcrypt...): 3 MB of memory in a game that draws through X11 alone and,
#   under a null sound card, plays through none of them.
# - SDL2_mixer with only its WAV codec and its built-in Ogg Vorbis decoder
#   (stb_vorbis, inside SDL2_mixer's own source: the effects are WAV, the
#   music and the long clips Ogg Vorbis), against that SDL2. Debian's shared libSDL2_mixer brings fifteen libraries
#   of its own, its codecs' and theirs (FluidSynth, GLib, JACK, modplug,
#   Vorbis, Opus...), that every start would load and map.
# - Bullet (LinearMath, BulletCollision, BulletDynamics) and SQLite, static.
#   Debian's shared ones cost some 2.8 MB in a running level: their dynamic
#   symbol tables, and code pages where the few functions the game calls sit
#   among many it never does. Linked in, only what the game calls is there,
#   packed together. Bullet single precision at Debian's -O2, so physics
#   plays as it did with Debian's libbullet.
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
BULLET_VERSION="$(debian_pkg_version libbullet-dev)"
SQLITE3_VERSION="$(debian_pkg_version libsqlite3-dev)"
# Bump the leading number when this script changes how a library is built.
key="$(echo "4-sdl${SDL2_VERSION}-mix${SDL2_MIXER_VERSION}-bullet${BULLET_VERSION}-sqlite${SQLITE3_VERSION}" |
  tr -c 'A-Za-z0-9.+\n-' '_')"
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
  libcache="$(ldconfig -p)"
  for lib in $(sed -n 's/^#define SDL_[A-Z0-9_]*_DYNAMIC[A-Z0-9_]* "\(.*\)"$/\1/p' "$config"); do
    awk -v n="$lib" '$1 == n {found = 1} END {exit !found}' <<<"$libcache" ||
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
  say "SDL2_mixer $SDL2_MIXER_VERSION, WAV and Ogg Vorbis (stb_vorbis), static (once, a few seconds)"
  s="$(debian_source_fetch libsdl2-mixer "$SDL2_MIXER_VERSION")"
  # Against the SDL2 above. Position-independent, for the game's PIE
  # executable.
  cmake_build sdl2-mixer "$s" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF
  if [ ! -e "$prefix/lib/libSDL2_mixer.a" ] || [ ! -e "$prefix/include/SDL2/SDL_mixer.h" ]; then
    say "the SDL2_mixer build installed no lib/libSDL2_mixer.a and include/SDL2/SDL_mixer.h into $prefix"
    exit 1
  fi
  mark_done sdl2-mixer
fi

# Each function and object in its own section, so that the game's link can
# drop what nothing calls (--gc-sections, src/CMakeLists.txt).
sections="-ffunction-sections -fdata-sections"

if ! done_mark bullet; then
  say "Bullet $BULLET_VERSION, static (once, about a minute on 2 cores)"
  s="$(debian_source_fetch bullet "$BULLET_VERSION")"
  # Single precision, like Debian's libbullet-dev, at the -O2 of Debian's
  # build (its debian/rules builds RelWithDebInfo: -O2 -g): CMake's Release
  # would be -O3. Only the three libraries the game links are installed
  # with it; Bullet 3, the extras, demos and tests are left out.
  # Position-independent, for the game's PIE executable.
  cmake_build bullet "$s" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS="$sections" -DCMAKE_C_FLAGS="$sections" \
    -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DLIB_SUFFIX=
  for lib in LinearMath BulletCollision BulletDynamics; do
    [ -e "$prefix/lib/lib$lib.a" ] ||
      { say "the Bullet build installed no lib/lib$lib.a into $prefix"; exit 1; }
  done
  [ -e "$prefix/include/bullet/btBulletDynamicsCommon.h" ] ||
    { say "the Bullet build installed no include/bullet/btBulletDynamicsCommon.h into $prefix"; exit 1; }
  mark_done bullet
fi

if ! done_mark sqlite3; then
  say "SQLite $SQLITE3_VERSION, static (once, under a minute)"
  s="$(debian_source_fetch sqlite3 "$SQLITE3_VERSION")"
  # Debian ships the full tree: its configure makes the one-file
  # amalgamation (with tclsh) and writes what this system has (usleep,
  # fdatasync, localtime_r...: without them SQLite's busy wait would sleep
  # whole seconds). From the -D options of Debian's debian/rules it keeps
  # those that change how the game's save behaves:
  #   SQLITE_THREADSAFE=1         serialized, Debian's threading mode
  #   SQLITE_SECURE_DELETE        deleted records are overwritten in the file
  #   SQLITE_OMIT_LOOKASIDE=1     no per-connection lookaside buffers
  #   SQLITE_USE_URI=1, SQLITE_LIKE_DOESNT_MATCH_BLOBS,
  #   SQLITE_ALLOW_ROWID_IN_VIEW, SQLITE_MAX_SCHEMA_RETRY=25,
  #   SQLITE_MAX_VARIABLE_NUMBER=250000   how SQL and file names are read
  # and -O2 -fno-strict-aliasing as Debian compiles it. It leaves out the
  # extensions the game never uses (FTS3/4/5, R-Tree, sessions, the
  # pre-update hook, soundex, dbstat, column metadata, UPDATE ... LIMIT)
  # and loading extensions from files: the game's save is its own file and
  # needs no outside code.
  b="$work/sqlite3"
  rm -rf "$b" && mkdir -p "$b"
  (cd "$b" && "$s/configure" --disable-tcl --disable-shared --enable-static --with-pic \
      --enable-threadsafe --disable-load-extension --disable-readline --disable-editline \
      CFLAGS="-O2 -fno-strict-aliasing $sections -DSQLITE_THREADSAFE=1 -DSQLITE_SECURE_DELETE \
        -DSQLITE_OMIT_LOOKASIDE=1 -DSQLITE_USE_URI=1 -DSQLITE_LIKE_DOESNT_MATCH_BLOBS \
        -DSQLITE_ALLOW_ROWID_IN_VIEW -DSQLITE_MAX_SCHEMA_RETRY=25 \
        -DSQLITE_MAX_VARIABLE_NUMBER=250000" >"$work/sqlite3.configure.log" 2>&1 &&
    make -j"$jobs" libsqlite3.la >"$work/sqlite3.build.log" 2>&1) ||
    { tail -n 40 "$work/sqlite3.configure.log" "$work/sqlite3.build.log" >&2; exit 1; }
  [ -e "$b/.libs/libsqlite3.a" ] || { say "the SQLite build made no .libs/libsqlite3.a in $b"; exit 1; }
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$b/.libs/libsqlite3.a" "$prefix/lib/"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
    cp "$s/src/sqlite3ext.h" "$prefix/include/"
  [ -e "$prefix/include/sqlite3.h" ] || { say "the SQLite build made no sqlite3.h in $b"; exit 1; }
  rm -rf "$b"
  mark_done sqlite3
fi

echo "$prefix"
