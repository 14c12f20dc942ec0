#!/usr/bin/env bash
# Installs what is missing, builds the web build and serves it on
# 127.0.0.1 (port $BAYPARK_WEB_PORT, 8080 by default; 0 picks a free one).
# Open the printed address in a browser; Ctrl-C stops the server.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BAYPARK_WEB_BUILD_DIR:-$root/build-web}"
"$root/scripts/setup-web.sh"
"$root/scripts/build-web.sh"
exec node "$root/tests/web/serve.mjs" "$build" "${BAYPARK_WEB_PORT:-8080}"
