#!/usr/bin/env bash
# The game links the static SDL2 and the static SDL2_mixer with only WAV and Ogg Vorbis
# (scripts/desktop-deps.sh), not Debian's shared ones with their back-end and
# codec libraries: nothing in the program's NEEDED names libSDL2 or
# libSDL2_mixer, and none of the libraries only those bring (PulseAudio,
# sndfile, FLAC, Wayland, libdecor, FluidSynth, GLib, modplug, Vorbis,
# Opus...) is loaded with it. Catches a build that quietly went back to
# Debian's libraries.
# Usage: linked_libraries.sh PROGRAM MIXER WHY, MIXER being what CMake chose
# ("lean" or "debian") and WHY its reason; skipped (77) for "debian".
set -euo pipefail
what="SDL2 and SDL2_mixer"
# shellcheck source=linked_common.sh
source "$(dirname "$0")/linked_common.sh"

if grep -q '^libSDL2' <<<"$needed"; then
  fail "$program needs Debian's shared $(grep '^libSDL2' <<<"$needed" | tr '\n' ' ')though it was configured with $why"
fi

# ldconfig's list is read once into a variable: piped straight into an awk
# that stops at the first match, ldconfig would die of SIGPIPE on a machine
# with a long list, and pipefail would fail the check with 141.
libcache="$(ldconfig -p)"
path_of() { awk -v n="$1" '$1 == n {print $NF; exit}' <<<"$libcache"; }
# Everything the program's own NEEDED libraries bring.
others="$(for lib in $needed; do
  echo "$lib"
  path="$(path_of "$lib")"
  if [ -n "$path" ]; then ldd "$path" | awk '{print $1}'; fi
done | sort -u)"
# What Debian's shared SDL2 and SDL2_mixer bring that nothing else the
# program needs does, when they are installed (libsdl2-dev,
# libsdl2-mixer-dev); the libraries they are known for in any case.
debian_only="libpulse.so.0 libsndfile.so.1 libFLAC.so.12 libwayland-client.so.0 libdecor-0.so.0
  libasound.so.2 libsamplerate.so.0 libXi.so.6 libXss.so.1
  libfluidsynth.so.3 libinstpatch-1.0.so.2 libmodplug.so.1 libvorbisfile.so.3 libopusfile.so.0"
for soname in libSDL2-2.0.so.0 libSDL2_mixer-2.0.so.0; do
  debian="$(path_of "$soname")"
  if [ -n "$debian" ]; then
    debian_only="$debian_only $(ldd "$debian" | awk '{print $1}' | sort -u | comm -23 - <(echo "$others"))"
  fi
done
bad=""
for lib in $(tr ' ' '\n' <<<"$debian_only" | grep -v '^$' | grep -v '^libSDL2' | sort -u); do
  grep -qxF "$lib" <<<"$loaded" && bad="$bad $lib"
done
[ -z "$bad" ] || fail "$program loads libraries of Debian's shared SDL2 or SDL2_mixer:$bad"
echo "$program: $(wc -l <<<"$loaded") shared objects at start, none of Debian's SDL2's or SDL2_mixer's own ($(wc -w <<<"$debian_only") checked)"
