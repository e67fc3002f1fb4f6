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
echo "no display: a short headless run through the menu, the gallery and the range" >&2
demo_dir="$(mktemp -d)"
exec ./build/release/gunsim --headless --data-dir "$demo_dir" --script tools/demo.txt "$@"
