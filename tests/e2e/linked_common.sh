# Sourced by the linked_*.sh checks, after they set `what` (the libraries
# checked, for messages): takes PROGRAM MODE WHY from their arguments, MODE
# being what CMake chose ("lean" or "debian") and WHY its reason; skips (77)
# unless lean, and sets `needed` (the program's NEEDED names) and `loaded`
# (what loads with it at start).
program="$1"
mode="$2"
why="$3"
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "$mode" != lean ]; then
  echo "SKIP: the build links Debian's shared $what ($why); scripts/setup.sh builds the static ones"
  exit 77
fi

needed="$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
[ -n "$needed" ] || fail "readelf found no NEEDED entries in $program"
loaded="$(ldd "$program" | awk '{print $1}' | sort -u)"
