#!/usr/bin/env bash
# The Debian package as Debian's own tools see it: packs the build with
# CPack and runs lintian on the .deb with every tag shown (--pedantic, info,
# experimental); any error or warning fails, and so does a tag of another
# level that is not overridden (each left one is listed in
# packaging/lintian-overrides with the reason). Then asks apt whether a
# Recommends is already brought by the Depends, which would make it
# pointless, and checks that the X extensions SDL only loads when present
# are recommended, not depended on.
# Usage: package_lintian.sh BUILD_DIR WORK_DIR [MIXER]; skipped (77) without lintian.
set -euo pipefail
build="$1"
work="$2"
mixer="${3:-lean}"
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v lintian >/dev/null || { echo "lintian is not installed (scripts/setup.sh installs it)"; exit 77; }
rm -rf "$work"
mkdir -p "$work/out"
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb="$(ls "$work"/out/baypark_*.deb)"

# Lintian warns that it runs as root, on stderr; the tags go to stdout.
lintian --fail-on none --pedantic --display-info --display-experimental --show-overrides "$deb" >"$work/lintian.txt" 2>"$work/lintian.err" ||
  { cat "$work/lintian.txt" "$work/lintian.err"; fail "lintian could not check the package"; }
cat "$work/lintian.txt"
if grep -Eq '^[EWIPX]: ' "$work/lintian.txt"; then
  fail "lintian has findings on $(basename "$deb"): $(grep -E '^[EWIPX]: ' "$work/lintian.txt" | tr '\n' ';')"
fi

field() { dpkg-deb -f "$deb" "$1" | sed 's/([^)]*)//g; s/|/,/g' | tr ',' '\n' | sed 's/ //g' | grep -v '^$' || true; }
depends="$(field Depends)"
recommends="$(field Recommends)"
# Everything the Depends bring, however deep (what apt installs with them).
# shellcheck disable=SC2086
closure="$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
  --no-enhances $depends 2>/dev/null | grep -v '^ ' | sort -u)"
[ -n "$closure" ] || fail "apt-cache knows none of the Depends: $depends"
for r in $recommends; do
  ! grep -qx "$r" <<<"$closure" || fail "Recommends names $r, which the Depends already bring"
done
if [ "$mixer" = lean ]; then
  for need in libx11-6 libxext6; do
    grep -qx "$need" <<<"$depends" || fail "the package does not depend on $need, which SDL2 needs for a window"
  done
  for optional in libxi6 libxcursor1 libxrandr2 libxss1; do
    ! grep -qx "$optional" <<<"$depends" || fail "the package depends on $optional, which SDL2 only loads when present"
    grep -qx "$optional" <<<"$recommends" || grep -qx "$optional" <<<"$closure" ||
      fail "$optional, which SDL2 uses when present, is neither recommended nor brought by the Depends"
  done
fi
echo "lintian: no findings; Depends: $(tr '\n' ' ' <<<"$depends"); Recommends: $(tr '\n' ' ' <<<"$recommends")"
