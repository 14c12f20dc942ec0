#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/, clang with ASan and UBSan) in their
# own build folder and runs each of them.
#
#   ./scripts/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS per target (default 600); targets: level cars settings scenario
# store (default all). BAYPARK_FUZZ_PARALLEL=1 runs the targets at the same
# time, one process each. Every run first replays the regression inputs in
# tests/fuzz/<target>/; the corpus grows in <build>/corpus/<target>, seeded
# from the shipped files. A finding lands in <build>/findings/<target>/: add
# it to tests/fuzz/<target>/ once it is mended, so it stays mended.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BAYPARK_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-600}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(level cars settings scenario store)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBAYPARK_FUZZ=ON \
  -DBAYPARK_MIXER_PREFIX="$("$root/scripts/desktop-deps.sh")" >/dev/null
cmake --build "$build" --target baypark_fuzzers --parallel "$(nproc)"

# Seeds: the shipped files each target reads.
seed() {
  local t="$1" dir="$build/seeds/$1"
  rm -rf "$dir"
  mkdir -p "$dir"
  case "$t" in
    level) cp "$root"/assets/levels/*.json "$dir"/ ;;
    cars) cp "$root"/assets/cars/*.json "$dir"/ ;;
    settings) cp "$root"/assets/settings.toml "$dir"/ ;;
    scenario) cp "$root"/assets/scenarios/*.scn "$dir"/ ;;
    store) python3 "$root/fuzz/make_save_seeds.py" "$dir" ;;
  esac
}

run() {
  local t="$1" bin="$build/fuzz/fuzz_$1"
  local corpus="$build/corpus/$t" findings="$build/findings/$t/" regress="$root/tests/fuzz/$t"
  mkdir -p "$corpus" "$findings"
  seed "$t"
  local dict=()
  [ -f "$root/fuzz/$t.dict" ] && dict=(-dict="$root/fuzz/$t.dict")
  # The regression inputs first, each once: a finding that came back fails here.
  if compgen -G "$regress/*" >/dev/null; then
    "$bin" -runs=1 "${dict[@]}" "$regress"/* >"$build/findings/$t.regress.log" 2>&1 ||
      { echo "fuzz $t: a regression input fails again, see $build/findings/$t.regress.log" >&2; return 1; }
  fi
  local dirs=("$corpus" "$build/seeds/$t")
  [ -d "$regress" ] && dirs+=("$regress")
  "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$findings" "${dict[@]}" "${dirs[@]}" >"$build/findings/$t.log" 2>&1 ||
    { echo "fuzz $t: found a fault, see $build/findings/$t.log and $findings" >&2; return 1; }
  echo "fuzz $t: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/findings/$t.log" | grep -o '[0-9]*$') runs in ${seconds} s, no finding"
}

status=0
if [ "${BAYPARK_FUZZ_PARALLEL:-0}" = 1 ]; then
  pids=()
  for t in "${targets[@]}"; do run "$t" & pids+=($!); done
  for p in "${pids[@]}"; do wait "$p" || status=1; done
else
  for t in "${targets[@]}"; do run "$t" || status=1; done
fi
exit $status
