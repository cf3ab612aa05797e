#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers
# on the fuzz targets and on the platform and core libraries they drive) and runs each
# for FUZZ_SECONDS seconds on a scratch copy of its seed corpus, so nothing is written
# into the repository. Exits non-zero when any target reports a crash, leak, UB,
# time-out or memory blow-up; its inputs and log are then kept and their folder named.
#
#   FUZZ_SECONDS  seconds per target (default 30)
#   FUZZ_BUILD    build folder (default build-fuzz in the repository)
#   FUZZ_TARGETS  which targets to run (default all four)
#   FUZZ_JOBS     build parallelism, and how many targets run at once (default 2)
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${FUZZ_BUILD:-$repo/build-fuzz}
seconds=${FUZZ_SECONDS:-30}
targets=${FUZZ_TARGETS:-fuzz_price_list fuzz_parse_money fuzz_money_round_trip fuzz_catalogue}
jobs=${FUZZ_JOBS:-2}

sanitizers="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$repo" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="$sanitizers" \
    -DQUIREMONT_BUILD_UI=OFF -DBUILD_TESTING=OFF \
    -DQUIREMONT_BUILD_BENCH=OFF -DQUIREMONT_BUILD_FUZZ=ON
fi
# shellcheck disable=SC2086
cmake --build "$build" -j "$jobs" --target $targets

work=$(mktemp -d "${TMPDIR:-/tmp}/quiremont-fuzz-run-XXXXXX")
failed=()
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

# Longer inputs for the price list, so that values beyond 2047 characters are reached,
# and for catalogues of many rows.
max_len() {
  case "$1" in
    fuzz_price_list) echo 16384 ;;
    fuzz_catalogue) echo 4096 ;;
    *) echo 512 ;;
  esac
}

# Runs one target; its verdict goes to its folder, so that targets can run side by side.
fuzz_one() {
  local target=$1
  local corpus="$work/$target/corpus" log="$work/$target/log"
  mkdir -p "$corpus" "$work/$target/findings"
  cp -r "$repo/fuzz/corpus/$target/." "$corpus/"
  local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
                 -max_len="$(max_len "$target")" -print_final_stats=1
                 -artifact_prefix="$work/$target/findings/")
  local dict="$repo/fuzz/dict/$target.dict"
  [ -f "$dict" ] && options+=(-dict="$dict")
  if "$build/fuzz/$target" "${options[@]}" "$corpus" >"$log" 2>&1; then
    echo ok >"$work/$target/verdict"
  else
    echo failed >"$work/$target/verdict"
  fi
}

# One target a core at a time: each still gets its full time on a core of its own.
running=0
for target in $targets; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  echo "== $target: ${seconds}s"
  fuzz_one "$target" &
  running=$((running + 1))
done
wait

for target in $targets; do
  log="$work/$target/log"
  echo "== $target"
  if [ "$(cat "$work/$target/verdict" 2>/dev/null)" = ok ]; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' "$log" | tail -n 1)
    echo "   ok: ${runs:-?} executions (${coverage:-no coverage line}), no report"
  else
    failed+=("$target")
    echo "   FAILED; report follows (log: $log)"
    grep -E -A 40 '^==[0-9]+==ERROR|runtime error|invariant broken|round trip broken|deadly signal|ERROR: libFuzzer' "$log" | head -n 80 || tail -n 40 "$log"
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found problems in: ${failed[*]}; inputs and logs kept in $work"
  exit 1
fi
rm -rf "$work"
echo "fuzzing: no crash, leak or UB report"
