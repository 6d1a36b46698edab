#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite: the CI build (warnings are errors),
# the address/undefined-sanitizer build, and the thread-sanitizer build of the areas with worker threads.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
jobs="$(nproc 2>/dev/null || echo 2)"
export SDL_AUDIODRIVER=dummy
# Cache hits across clones of the tree (CI clones it afresh each run).
export CCACHE_BASEDIR="$PWD"
# Three builds of a growing tree: room for all of them, so that a second run hits the cache throughout.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
start=$(date +%s)

echo "== ci build"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs" --timeout 300

echo "== asan build"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1" \
  ctest --preset asan -j "$jobs" --timeout 600

echo "== tsan build (the code on worker threads)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs" --timeout 600

echo "test.sh: all suites passed in $(( $(date +%s) - start )) s"
