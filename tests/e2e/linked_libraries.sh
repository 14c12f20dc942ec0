#!/usr/bin/env bash
# The game links the WAV-only static SDL2_mixer (scripts/desktop-deps.sh),
# not Debian's shared one with its codec libraries: nothing in the program's
# NEEDED names libSDL2_mixer, and none of the libraries only that one brings
# (FluidSynth, GLib, modplug, Vorbis, Opus...) is loaded with it. Catches a
# build that quietly went back to Debian's library.
# Usage: linked_libraries.sh PROGRAM MIXER WHY, MIXER being what CMake chose
# ("lean" or "debian") and WHY its reason; skipped (77) for "debian".
set -euo pipefail
program="$1"
mixer="$2"
why="$3"
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "$mixer" != lean ]; then
  echo "SKIP: the build links Debian's shared SDL2_mixer ($why); scripts/setup.sh builds the WAV-only one"
  exit 77
fi

needed="$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
[ -n "$needed" ] || fail "readelf found no NEEDED entries in $program"
if grep -q '^libSDL2_mixer' <<<"$needed"; then
  fail "$program needs Debian's shared SDL2_mixer ($(grep '^libSDL2_mixer' <<<"$needed")) though it was configured with $why"
fi

loaded="$(ldd "$program" | awk '{print $1}' | sort -u)"
# What Debian's shared SDL2_mixer brings that nothing else the program needs
# does, when it is installed (libsdl2-mixer-dev); the codec libraries it is
# known for in any case.
mixer_only="libfluidsynth.so.3 libinstpatch-1.0.so.2 libmodplug.so.1 libvorbisfile.so.3 libopusfile.so.0"
debian_mixer="$(ldconfig -p | awk '$1 == "libSDL2_mixer-2.0.so.0" {print $NF; exit}')"
if [ -n "$debian_mixer" ]; then
  others="$(for lib in $(grep -v '^libSDL2_mixer' <<<"$needed"); do
    path="$(ldconfig -p | awk -v n="$lib" '$1 == n {print $NF; exit}')"
    echo "$lib"
    if [ -n "$path" ]; then ldd "$path" | awk '{print $1}'; fi
  done | sort -u)"
  mixer_only="$mixer_only $(ldd "$debian_mixer" | awk '{print $1}' | sort -u | comm -23 - <(echo "$others"))"
fi
bad=""
for lib in $(tr ' ' '\n' <<<"$mixer_only" | grep -v '^$' | grep -v '^libSDL2_mixer' | sort -u); do
  grep -qxF "$lib" <<<"$loaded" && bad="$bad $lib"
done
[ -z "$bad" ] || fail "$program loads the codec libraries of Debian's SDL2_mixer:$bad"
echo "$program: $(wc -l <<<"$loaded") shared objects at start, none of Debian's SDL2_mixer's own ($(wc -w <<<"$mixer_only") checked)"
