#!/usr/bin/env bash
# The linked-library check on a machine whose library cache is long: a
# stand-in ldconfig prints the real list, then some hundred thousand more
# lines. A reader that stops at its first match would leave ldconfig writing
# into a closed pipe (SIGPIPE, 141 under pipefail) and fail with no message.
# Usage: linked_long_library_list.sh PROGRAM MIXER WHY (as linked_libraries.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
real="$(command -v ldconfig || echo /sbin/ldconfig)"
fake="$(mktemp -d)"
trap 'rm -rf "$fake"' EXIT
cat >"$fake/ldconfig" <<STUB
#!/usr/bin/env bash
"$real" "\$@"
for ((i = 0; i < 200000; i++)); do echo "	libfiller\$i.so.1 (libc6,x86-64) => /usr/lib/filler/libfiller\$i.so.1"; done
STUB
chmod +x "$fake/ldconfig"
PATH="$fake:$PATH" exec "$here/linked_libraries.sh" "$@"
