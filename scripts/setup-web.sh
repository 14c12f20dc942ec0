#!/usr/bin/env bash
# Installs what the web build and its browser tests need (emscripten,
# Chromium, the tools that prepare Debian's source packages, brotli for the
# page's compressed copies, and with --bench the benchmark's Lighthouse from npm) on top of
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

# With --bench: the web benchmark's npm tools (Lighthouse), pinned by
# tests/web's package-lock.json, into tests/web/node_modules. npm serves the
# web's benchmark tools only; the game, its build and its tests use Debian's
# packages.
if [ "${1:-}" = --bench ] && { [ ! -e "$root/tests/web/node_modules/lighthouse/package.json" ] ||
   [ ! -e "$root/tests/web/node_modules/chrome-launcher/package.json" ]; }; then
  if ! command -v npm >/dev/null; then
    echo "npm is missing: the web benchmark's Lighthouse cannot be installed (install Node.js 18.16 or later with npm)" >&2
    exit 1
  fi
  echo "Installing the web benchmark's npm tools into tests/web/node_modules"
  npm ci --prefix "$root/tests/web" --no-audit --no-fund --loglevel=error
fi
