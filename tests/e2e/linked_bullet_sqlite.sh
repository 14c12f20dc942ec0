#!/usr/bin/env bash
# The game links the static Bullet and SQLite (scripts/desktop-deps.sh), not
# Debian's shared ones: nothing in the program's NEEDED names libLinearMath,
# libBulletCollision, libBulletDynamics or libsqlite3, nothing loaded with it
# at start is one of them, and the program holds their code itself. Catches a
# build that quietly went back to Debian's libraries.
# Usage: linked_bullet_sqlite.sh PROGRAM MODE WHY, MODE being what CMake
# chose ("lean" or "debian") and WHY its reason; skipped (77) for "debian".
set -euo pipefail
what="Bullet and SQLite"
# shellcheck source=linked_common.sh
source "$(dirname "$0")/linked_common.sh"

pattern='^lib(LinearMath|BulletCollision|BulletDynamics|BulletSoftBody|Bullet3[A-Za-z]*|sqlite3)[-_.]'
if grep -Eq "$pattern" <<<"$needed"; then
  fail "$program needs Debian's shared $(grep -E "$pattern" <<<"$needed" | tr '\n' ' ')though it was configured with $why"
fi
if grep -Eq "$pattern" <<<"$loaded"; then
  fail "$program loads $(grep -E "$pattern" <<<"$loaded" | tr '\n' ' ')at start (through another library)"
fi
# Their code is in the program: the entry points the game calls are defined
# in it, not imported.
defined="$(nm --defined-only -C "$program" 2>/dev/null || true)"
for sym in sqlite3_open_v2 btDiscreteDynamicsWorld::stepSimulation btCollisionWorld::rayTest; do
  grep -qF " $sym" <<<"$defined" || fail "$program does not define $sym itself (stripped, or not linked in)"
done
echo "$program: Bullet and SQLite linked in, none of Debian's libLinearMath, libBulletCollision, libBulletDynamics or libsqlite3 loaded ($(wc -l <<<"$loaded") shared objects at start)"
