#!/usr/bin/env bash
# Fuzzes the readers of outside input under libFuzzer, with the address and undefined-behaviour
# sanitizers, for a set time per target, and prints each target's executions per second.
#
#   fuzz/run.sh [SECONDS_PER_TARGET] [TARGET...]     (default: 60 s, every target in fuzz/corpus/)
#   fuzz/run.sh build [TARGET...]                    (only build them)
#
# It builds with clang into build/fuzz. Each target starts from its seed corpus and its reproducers; what
# libFuzzer adds goes to build/fuzz/corpus/<target>/ (not into the tree), and an input that crashes or
# hangs goes to build/fuzz/findings/<target>/. A find that is fixed belongs in fuzz/reproducers/<target>/,
# which the test run replays. Exit status 1 when any target found something.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:-60}"
[[ $# -gt 0 ]] && shift
build=build/fuzz
jobs="${SC_FUZZ_BUILD_JOBS:-6}"

if [[ $# -gt 0 ]]; then
  targets=("$@")
else
  targets=()
  for d in fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi

export CCACHE_BASEDIR="$PWD"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSC_LIBFUZZER=ON -DSC_SANITIZE=ON -DSC_BUILD_TESTS=OFF -DSC_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"
[[ "$seconds" == build ]] && exit 0
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "run.sh: seconds per target must be a whole number above 0 (libFuzzer takes 0 as forever)" >&2
  exit 2
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
summary=()
found=0
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  findings="$build/findings/$t"
  mkdir -p "$work" "$findings"
  inputs=("$work" "fuzz/corpus/$t")
  [[ -d "fuzz/reproducers/$t" ]] && inputs+=("fuzz/reproducers/$t")
  dict=()
  [[ -f "fuzz/dict/$t.dict" ]] && dict=("-dict=fuzz/dict/$t.dict")
  log="$build/$t.log"
  echo "== $t for $seconds s"
  status=0
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "${dict[@]}" -artifact_prefix="$findings/" "${inputs[@]}" >"$log" 2>&1 || status=$?
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1 || true)
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1 || true)
  if [[ $status -ne 0 ]]; then
    found=1
    summary+=("$(printf '%-22s FOUND SOMETHING (exit %d): see %s and %s' "$t" "$status" "$log" "$findings")")
  else
    summary+=("$(printf '%-22s %10s exec/s  %12s runs' "$t" "${rate:-?}" "${execs:-?}")")
  fi
done
echo
printf '%s\n' "${summary[@]}"
exit "$found"
