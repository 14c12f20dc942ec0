# shellcheck shell=bash
# Sourced by the scripts that build libraries from Debian's own source
# packages (scripts/desktop-deps.sh for the desktop, scripts/web-deps.sh for
# emscripten) and by scripts/setup.sh, which lets apt fetch those sources.
# The unpacked sources are shared by both builds, in one folder outside the
# repo ($BAYPARK_SOURCE_CACHE, ~/.cache/baypark-src by default).

debian_source_cache="${BAYPARK_SOURCE_CACHE:-$HOME/.cache/baypark-src}"

# The source version of an installed package: the libraries are built from
# the sources of the -dev packages installed, so the desktop, the web build
# and Debian's own headers all have the same library code. A second argument
# names the script that installs it.
debian_pkg_version() {
  dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null || {
    echo "package $1 is not installed (run ${2:-scripts/setup.sh})" >&2
    return 1
  }
}

# apt-get source needs deb-src lines. A fresh Debian 12 image has only deb
# lines: write the same mirrors again as deb-src, once. Uses sudo when not
# root.
debian_source_lines() {
  apt-get source --print-uris -qq libsdl2 >/dev/null 2>&1 && return 0
  local sudo="" out=/etc/apt/sources.list.d/baypark-deb-src.sources tmp legacy f
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  tmp="$(mktemp)"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] && [ "$f" != "$out" ] || continue
    # deb822 stanzas: keep those of type deb, retyped as deb-src.
    awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*deb([ \n]|$)/ {
           gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" >>"$tmp"
  done
  # The one-line format, where a machine still has it.
  legacy="$(mktemp)"
  if [ -e /etc/apt/sources.list ]; then
    sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$legacy"
  fi
  if [ ! -s "$tmp" ] && [ ! -s "$legacy" ]; then
    rm -f "$tmp" "$legacy"
    echo "setup: no deb lines in /etc/apt to add deb-src lines for" >&2
    return 1
  fi
  if [ -s "$tmp" ]; then
    echo "Adding deb-src lines: $out"
    $sudo install -m 644 "$tmp" "$out"
  fi
  if [ -s "$legacy" ]; then
    echo "Adding deb-src lines: ${out%.sources}.list"
    $sudo install -m 644 "$legacy" "${out%.sources}.list"
  fi
  rm -f "$tmp" "$legacy"
  $sudo apt-get update -qq
}

# debian_cmake_build LAUNCHER PREFIX WORK JOBS NAME SOURCE_DIR [cmake args...]:
# configures (through LAUNCHER, e.g. emcmake; empty for none), builds with
# JOBS jobs and installs one CMake project, Release, into PREFIX, its logs in
# WORK; the build tree goes once installed. A failing step prints its log.
debian_cmake_build() {
  local launcher="$1" prefix="$2" work="$3" jobs="$4" name="$5" source="$6"
  shift 6
  local b="$work/$name"
  ${launcher:+"$launcher"} cmake -S "$source" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$work/$name.configure.log" 2>&1 ||
    { cat "$work/$name.configure.log" >&2; exit 1; }
  cmake --build "$b" --parallel "$jobs" >"$work/$name.build.log" 2>&1 ||
    { tail -n 40 "$work/$name.build.log" >&2; exit 1; }
  cmake --install "$b" >"$work/$name.install.log" 2>&1 ||
    { cat "$work/$name.install.log" >&2; exit 1; }
  rm -rf "$b"   # installed: the build tree is not needed again
}

# debian_source_fetch NAME VERSION: apt-get source NAME=VERSION into the
# source cache, once; prints the unpacked tree.
debian_source_fetch() {
  local name="$1" version="$2" dir="$debian_source_cache/$1-$2"
  if [ ! -e "$dir/.fetched" ]; then
    echo "fetching Debian source $name $version" >&2
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get source -qq "$name=$version" >/dev/null 2>"$dir/apt.log") || {
      cat "$dir/apt.log" >&2
      echo "apt-get source $name=$version failed (are deb-src lines configured? scripts/setup.sh writes them)" >&2
      return 1
    }
    touch "$dir/.fetched"
  fi
  # The unpacked tree is the only folder in there.
  find "$dir" -mindepth 1 -maxdepth 1 -type d -print -quit
}
