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
#   FUZZ_JOBS     build parallelism (default 2)
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${FUZZ_BUILD:-$repo/build-fuzz}
seconds=${FUZZ_SECONDS:-30}
targets=${FUZZ_TARGETS:-fuzz_price_list fuzz_parse_money fuzz_money_round_trip fuzz_icon_file}
jobs=${FUZZ_JOBS:-2}

sanitizers="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$repo" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="$sanitizers" \
    -DQUIREMONT_BUILD_UI=OFF -DQUIREMONT_BUILD_TESTS=OFF \
    -DQUIREMONT_BUILD_BENCH=OFF -DQUIREMONT_BUILD_FUZZ=ON
fi
# shellcheck disable=SC2086
cmake --build "$build" -j "$jobs" --target $targets

work=$(mktemp -d "${TMPDIR:-/tmp}/quiremont-fuzz-run-XXXXXX")
failed=()
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

# Longer inputs for the price list, so that values beyond 2047 characters are reached,
# and for icons, so that an image of a few rows fits.
max_len() {
  case "$1" in
    fuzz_price_list) echo 16384 ;;
    fuzz_icon_file) echo 4096 ;;
    *) echo 512 ;;
  esac
}

for target in $targets; do
  corpus="$work/$target/corpus"
  mkdir -p "$corpus" "$work/$target/findings"
  cp -r "$repo/fuzz/corpus/$target/." "$corpus/"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
           -max_len="$(max_len "$target")" -print_final_stats=1
           -artifact_prefix="$work/$target/findings/")
  dict="$repo/fuzz/dict/$target.dict"
  [ -f "$dict" ] && options+=(-dict="$dict")
  log="$work/$target/log"
  echo "== $target: ${seconds}s"
  if "$build/fuzz/$target" "${options[@]}" "$corpus" >"$log" 2>&1; then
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
