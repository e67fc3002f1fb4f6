#!/usr/bin/env bash
# Builds the game and its tests (debug preset) and runs every test.
# Usage: tools/test.sh [preset]   (debug by default; sanitize for ASan/UBSan)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"

bash tools/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
