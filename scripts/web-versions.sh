# shellcheck shell=bash
# Sourced by the web scripts: the Debian versions the web libraries are built
# from. They are those of the desktop's -dev packages, so both platforms run
# the same library code; the cache folder is named after them.
# shellcheck source=debian-source.sh
source "$(dirname "${BASH_SOURCE[0]}")/debian-source.sh"
web_pkg_version() { debian_pkg_version "$1" "scripts/setup.sh and scripts/setup-web.sh"; }
EMSCRIPTEN_VERSION="$(web_pkg_version emscripten)"
SDL2_VERSION="$(web_pkg_version libsdl2-dev)"
SDL2_MIXER_VERSION="$(web_pkg_version libsdl2-mixer-dev)"
BULLET_VERSION="$(web_pkg_version libbullet-dev)"
SQLITE3_VERSION="$(web_pkg_version libsqlite3-dev)"
IMGUI_VERSION="$(web_pkg_version libimgui-dev)"
# One folder name for the lot; bump the leading number when web-deps.sh
# changes how a library is built.
web_versions_key() {
  echo "2-em${EMSCRIPTEN_VERSION}-sdl${SDL2_VERSION}-mix${SDL2_MIXER_VERSION}-bt${BULLET_VERSION}-sq${SQLITE3_VERSION}-ig${IMGUI_VERSION}" |
    tr -c 'A-Za-z0-9.+\n-' '_'
}
