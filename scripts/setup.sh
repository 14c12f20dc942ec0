#!/usr/bin/env bash
# Installs the Debian packages Baypark needs, only those missing, lets apt
# fetch Debian's source packages (deb-src lines) and builds the libraries
# the program links statically from them (scripts/desktop-deps.sh: SDL2 with
# its back ends loaded at run time, SDL2_mixer with only its WAV codec,
# Bullet and SQLite) into ~/.cache/baypark-desktop/.
# Safe to run again: it does nothing when everything is present.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

packages=(
  build-essential cmake ninja-build pkg-config xdg-utils
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libimgui-dev libstb-dev
  libbullet-dev libsqlite3-dev nlohmann-json3-dev libglm-dev libtomlplusplus-dev
  fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool openbox python3
  appstream desktop-file-utils fakeroot dpkg-dev lintian
  clang libclang-rt-14-dev
  tcl  # tclsh: SQLite's build makes its one-file amalgamation with it
)

missing=()
for p in "${packages[@]}"; do
  # Not piped into grep -q: its early exit could kill dpkg-query with SIGPIPE under pipefail.
  if [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)" != *"install ok installed"* ]]; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# shellcheck source=debian-source.sh
source "$root/scripts/debian-source.sh"
debian_source_lines
"$root/scripts/desktop-deps.sh" >/dev/null
