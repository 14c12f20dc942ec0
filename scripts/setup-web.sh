#!/usr/bin/env bash
# Installs what the web build and its browser tests need (emscripten,
# Chromium, the tools that prepare Debian's source packages) on top of
# scripts/setup.sh, which already lets apt fetch those sources (deb-src
# lines). Safe to run again: it does nothing when everything is present.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"

packages=(emscripten chromium tcl brotli)
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

missing=()
for p in "${packages[@]}"; do
  # Not piped into grep -q: its early exit could kill dpkg-query with SIGPIPE under pipefail.
  if [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)" != *"install ok installed"* ]]; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
