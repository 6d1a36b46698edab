#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and runs it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
jobs="$(nproc 2>/dev/null || echo 2)"
cmake --preset release -DSC_BUILD_TESTS=OFF -DSC_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release -j "$jobs"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "$#" -eq 0 ]; then
  echo "play: no display found; running the game headless for 600 frames (pass flags to override)."
  exec ./build/release/bin/smallcity --headless --ticks 600
fi
exec ./build/release/bin/smallcity "$@"
