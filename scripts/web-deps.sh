#!/usr/bin/env bash
# Builds every library the web build links, for emscripten, from Debian's own
# source packages, into a cache folder outside the repo. The folder is named
# after the versions that go into it, so a Debian update starts a fresh one,
# and each step is skipped once its output is there.
#
# Prints the prefix on its last line. Needs scripts/setup-web.sh first.
# The sources themselves are fetched once into the cache both builds share
# (scripts/debian-source.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${BAYPARK_JOBS:-$(nproc)}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"   # emscripten's acorn, under any node
# shellcheck source=web-versions.sh
source "$root/scripts/web-versions.sh"

cache="${BAYPARK_WEB_CACHE:-$HOME/.cache/baypark-web}"
prefix="${BAYPARK_WEB_PREFIX:-$cache/$(web_versions_key)}"
work="$prefix/.work"
mkdir -p "$prefix/include" "$prefix/lib" "$work"

say() { echo "web-deps: $*" >&2; }
done_mark() { [ -e "$prefix/.done-$1" ]; }
mark_done() { touch "$prefix/.done-$1"; }

# Debian's sources, shared with the desktop's build (scripts/debian-source.sh).
fetch() { debian_source_fetch "$@"; }

emcmake_build() {   # NAME SOURCE_DIR [cmake args...]
  debian_cmake_build emcmake "$prefix" "$work" "$jobs" "$@"
}

if ! done_mark sdl2; then
  say "SDL2 $SDL2_VERSION"
  s="$(fetch libsdl2 "$SDL2_VERSION")"
  emcmake_build sdl2 "$s" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
  mark_done sdl2
fi

if ! done_mark sdl2-mixer; then
  say "SDL2_mixer $SDL2_MIXER_VERSION"
  s="$(fetch libsdl2-mixer "$SDL2_MIXER_VERSION")"
  # The game's effects are WAV, its music and long clips Ogg Vorbis through
  # the mixer's own stb_vorbis: every other codec stays out.
  emcmake_build sdl2-mixer "$s" -DBUILD_SHARED_LIBS=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_DEPS_SHARED=OFF
  mark_done sdl2-mixer
fi

if ! done_mark bullet; then
  say "Bullet $BULLET_VERSION"
  s="$(fetch bullet "$BULLET_VERSION")"
  # Single precision, like Debian's libbullet-dev.
  emcmake_build bullet "$s" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_SHARED_LIBS=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
  mark_done bullet
fi

if ! done_mark sqlite3; then
  say "SQLite $SQLITE3_VERSION"
  s="$(fetch sqlite3 "$SQLITE3_VERSION")"
  # Debian ships the full tree: make the one-file amalgamation natively
  # (tclsh), then compile that with emcc.
  b="$work/sqlite3"
  mkdir -p "$b"
  if [ ! -e "$b/sqlite3.c" ]; then
    (cd "$b" && "$s/configure" --disable-tcl >"$work/sqlite3.configure.log" 2>&1 &&
      make sqlite3.c >"$work/sqlite3.build.log" 2>&1) ||
      { tail -n 40 "$work/sqlite3.configure.log" "$work/sqlite3.build.log" >&2; exit 1; }
  fi
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$b/sqlite3.c" -o "$b/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$prefix/include/"
  mark_done sqlite3
fi

if ! done_mark imgui; then
  say "Dear ImGui $IMGUI_VERSION"
  s="$(fetch imgui "$IMGUI_VERSION")"
  b="$work/imgui"
  mkdir -p "$b" "$prefix/include/imgui"
  objs=()
  for f in imgui imgui_draw imgui_tables imgui_widgets; do
    em++ -O2 -std=c++17 -c "$s/$f.cpp" -I"$s" -o "$b/$f.o"
    objs+=("$b/$f.o")
  done
  rm -f "$prefix/lib/libimgui.a"
  emar rcs "$prefix/lib/libimgui.a" "${objs[@]}"
  cp "$s"/imgui.h "$s"/imconfig.h "$s"/imgui_internal.h "$s"/imstb_*.h "$prefix/include/imgui/"
  mark_done imgui
fi

if ! done_mark headers; then
  say "header-only packages and stb"
  # Never -I/usr/include under emcc: link just these folders into the prefix.
  for d in nlohmann glm toml++ stb; do
    ln -sfn "/usr/include/$d" "$prefix/include/$d"
  done
  b="$work/stb"
  mkdir -p "$b"
  printf '#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb/stb_image_write.h>\n' >"$b/stb.c"
  emcc -O2 -c "$b/stb.c" -I"$prefix/include" -o "$b/stb.o"
  emar rcs "$prefix/lib/libstb.a" "$b/stb.o"
  mark_done headers
fi

echo "$prefix"
