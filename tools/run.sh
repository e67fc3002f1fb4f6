#!/usr/bin/env bash
# Builds the game (release preset) and runs it: in a window when there is a
# display, otherwise headless for a short demonstration run with its log.
# Extra arguments go to gunsim.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target gunsim

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/gunsim "$@"
fi
echo "no display: running headless for 3 s of game time" >&2
exec ./build/release/gunsim --headless --data-dir "${TMPDIR:-/tmp}/gunsim-demo" --seconds 3 "$@"
