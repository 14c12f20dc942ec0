#!/usr/bin/env bash
# The Debian package, the way a player meets it: packs the build with CPack,
# checks its declared dependencies, installs it with dpkg into a clean root,
# plays level 1 with the installed program (its data found next to it, not
# in this source tree), removes it and checks that nothing but the player's
# own save is left.
# Usage: package_install.sh BUILD_DIR WORK_DIR [MIXER [BULLET_SQLITE]], MIXER being the
# SDL2 and SDL2_mixer CMake chose: "lean" (built in: the package must need
# neither Debian's libsdl2 nor its libsdl2-mixer, and must name the X11
# libraries SDL opens itself) or "debian" (it must need both), and
# BULLET_SQLITE likewise for Bullet and SQLite (built in: the package must
# need neither libbullet nor libsqlite3).
set -euo pipefail
build="$1"
work="$2"
mixer="${3:-lean}"
bullet_sqlite="${4:-lean}"
rm -rf "$work"
mkdir -p "$work/out" "$work/home"
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb="$(ls "$work"/out/baypark_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for need in libgles2 libgl1 libegl1 fonts-dejavu-core; do
  grep -q "$need" <<<"$depends" || fail "the package does not depend on $need"
done
if [ "$bullet_sqlite" = lean ]; then
  ! grep -Eq "libbullet|libsqlite3" <<<"$depends" ||
    fail "the package depends on Debian's libbullet or libsqlite3, though both are built in"
else
  for need in libbullet libsqlite3; do
    grep -q "$need" <<<"$depends" || fail "the package does not depend on $need"
  done
fi
if [ "$mixer" = lean ]; then
  ! grep -q "libsdl2" <<<"$depends" || fail "the package depends on Debian's libsdl2 or libsdl2-mixer, though both are built in"
  for need in libx11-6 libxext6; do
    grep -q "$need" <<<"$depends" || fail "the package does not depend on $need, which the built-in SDL2 opens for the window"
  done
else
  for need in libsdl2-2.0-0 libsdl2-mixer; do
    grep -q "$need" <<<"$depends" || fail "the package does not depend on $need"
  done
fi

# A root of its own with an empty dpkg database; fakeroot when not root.
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(fakeroot)
rootfs="$work/root"
mkdir -p "$rootfs/var/lib/dpkg/info" "$rootfs/var/lib/dpkg/updates" "$rootfs/var/lib/dpkg/triggers"
touch "$rootfs/var/lib/dpkg/status"
dpkg_root=("${as_root[@]}" dpkg --root="$rootfs" --log="$work/dpkg.log" --force-depends --force-not-root)
"${dpkg_root[@]}" -i "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "dpkg -i"; }

for f in usr/games/baypark usr/share/applications/io.github.baypark.Baypark.desktop \
         usr/share/metainfo/io.github.baypark.Baypark.metainfo.xml usr/share/man/man6/baypark.6.gz \
         usr/share/doc/baypark/copyright usr/share/doc/baypark/changelog.Debian.gz \
         usr/share/icons/hicolor/256x256/apps/io.github.baypark.Baypark.png \
         usr/share/icons/hicolor/scalable/apps/io.github.baypark.Baypark.svg \
         usr/share/baypark/assets/levels/001.json usr/share/baypark/sounds/music.wav; do
  [ -e "$rootfs/$f" ] || fail "the package did not install /$f"
done

# The metainfo's screenshots, taken when the package was made, are installed
# under the names it gives them.
metainfo="$rootfs/usr/share/metainfo/io.github.baypark.Baypark.metainfo.xml"
shots="$(sed -n 's#.*<image[^>]*>.*/screenshots/\([a-z-]*\.png\)</image>.*#\1#p' "$metainfo")"
[ "$(wc -w <<<"$shots")" -ge 3 ] || fail "the metainfo names $(wc -w <<<"$shots") screenshots, not three or more"
for shot in $shots; do
  png="$rootfs/usr/share/baypark/screenshots/$shot"
  [ "$(stat -c %s "$png" 2>/dev/null || echo 0)" -gt 50000 ] || fail "the metainfo's screenshot $shot is not installed (or nearly empty)"
  [ "$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')" = "00000500000002d0" ] || fail "$shot is not 1280x720"
done

game="$rootfs/usr/games/baypark"
if [ "$mixer" = lean ] && grep -q 'NEEDED.*libSDL2' <<<"$(readelf -d "$game")"; then
  fail "the packaged program needs libSDL2 or libSDL2_mixer, which the package does not bring"
fi
if [ "$bullet_sqlite" = lean ] && grep -Eq 'NEEDED.*(libLinearMath|libBullet|libsqlite3)' <<<"$(readelf -d "$game")"; then
  fail "the packaged program needs Debian's Bullet or SQLite, which the package does not bring"
fi
"$game" --version | grep -Eq '^baypark [0-9]+\.[0-9]+.* \(save format [0-9]+\)$' || fail "--version printed: $("$game" --version)"

# The player's save and settings live in their home, outside the package.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$XDG_CONFIG_HOME/baypark"
echo "# the player's own settings" >"$XDG_CONFIG_HOME/baypark/settings.toml"
save="$XDG_DATA_HOME/baypark" # where the game keeps it unless told otherwise
(cd / && BAYPARK_LOG=debug "$game" --headless --offline --autopilot \
    --scenario "$rootfs/usr/share/baypark/assets/scenarios/first-level.scn") >"$work/play.log" 2>&1 \
  || { tail -30 "$work/play.log"; fail "the installed game did not play level 1"; }
grep -q "scenario passed" "$work/play.log" || fail "no \"scenario passed\""
grep -q "game data (installed): $rootfs/usr/share/baypark/assets" "$work/play.log" \
  || { grep "game data" "$work/play.log" >&2; fail "the installed game did not use its installed data"; }
[ -n "$(ls -A "$save")" ] || fail "the game left no save"

# The menu entry's own command opens the game's window (on a virtual display).
entry="$rootfs/usr/share/applications/io.github.baypark.Baypark.desktop"
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
[ -n "$exec_line" ] || fail "the menu entry has no Exec line"
shot="$work/window.png"
PATH="$rootfs/usr/games:$PATH" SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
  $exec_line --offline --frames 90 --screenshot "80:$shot" >"$work/window.log" 2>&1 \
  || { tail -20 "$work/window.log"; fail "the menu entry's command \"$exec_line\" did not run"; }
[ "$(stat -c %s "$shot" 2>/dev/null || echo 0)" -gt 20000 ] || { tail -20 "$work/window.log"; fail "no picture from the window"; }

"${dpkg_root[@]}" --purge baypark >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "dpkg --purge"; }
left="$(cd "$rootfs" && find . -mindepth 1 -not -path './var' -not -path './var/lib' -not -path './var/lib/dpkg' -not -path './var/lib/dpkg/*')"
[ -z "$left" ] || fail "removing the package left: $left"
[ -n "$(ls -A "$save")" ] || fail "removing the package took the player's save"
[ -s "$XDG_CONFIG_HOME/baypark/settings.toml" ] || fail "removing the package took the player's settings"
echo "package installed, played, removed"
