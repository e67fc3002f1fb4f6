#!/usr/bin/env bash
# Puts the Debian packages that the game builds and runs with on this machine.
# clang and its runtime libraries (libFuzzer among them) build the fuzz preset;
# sox reads what tools/record_range.sh records.
# Safe to run again: it installs only what is missing and is quiet otherwise.
# Usage: tools/install-deps.sh [--peer]
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libgles-dev libegl-dev libbullet-dev libopenal-dev
  libglm-dev nlohmann-json3-dev libsqlite3-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool python3 sox
  clang libclang-rt-dev
)

# `--peer` adds the general-purpose engine that tools/bench_peer.sh races.
[ "${1:-}" = "--peer" ] && packages+=(godot3-server)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
