#!/usr/bin/env bash
# Installs what the web build and its browser tests need (emscripten,
# Chromium, the tools that unpack and prepare Debian's source packages) and
# makes sure apt knows deb-src lines for the mirrors already configured.
# Safe to run again: it does nothing when everything is present.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"

packages=(emscripten chromium tcl dpkg-dev brotli)
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# apt-get source needs deb-src lines. A fresh Debian 12 image has only deb
# lines: write the same mirrors again as deb-src, once.
if ! apt-get source --print-uris -qq libsdl2 >/dev/null 2>&1; then
  out=/etc/apt/sources.list.d/baypark-deb-src.sources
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
    echo "setup-web: no deb lines in /etc/apt to add deb-src lines for" >&2
    exit 1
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
fi
