#!/usr/bin/env bash
# Races the game's headless range against the peer workload: the same range
# (a gun with the trigger held, flashes, casings with bodies, reloads, a round
# counter, a ray from the camera every frame) written for a general-purpose
# engine, kept beside this repository in shared/peer/godot-range (its README
# says what it does). Both run the same number of frames at 1/60 s; each whole
# process is timed, start-up included, in several runs taken in turn; the
# medians and the ratio of the time per frame are printed.
# Usage: tools/bench_peer.sh [--install] [path/to/gunsim] [frames] [runs]
#   --install   first puts the peer's engine on the machine (tools/install-deps.sh --peer)
# PEER_DIR=DIR names the peer workload's folder when it is not found beside the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--install" ]; then
  bash tools/install-deps.sh --peer
  shift
fi
gunsim=$(realpath "${1:-build/release/gunsim}")
frames="${2:-36000}"
runs="${3:-5}"
peer_bin=godot3-server

peer="${PEER_DIR:-}"
if [ -z "$peer" ]; then
  for candidate in ../shared/peer/godot-range ../../shared/peer/godot-range; do
    [ -d "$candidate" ] && peer=$(realpath "$candidate") && break
  done
fi
[ -n "$peer" ] && [ -f "$peer/project.godot" ] ||
  { echo "bench: no peer workload found; set PEER_DIR" >&2; exit 1; }
command -v "$peer_bin" >/dev/null ||
  { echo "bench: $peer_bin is not installed (tools/bench_peer.sh --install)" >&2; exit 1; }
[ -x "$gunsim" ] || { echo "bench: no game at $gunsim (cmake --preset release)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Where the range's trigger shows, and a reserve that never runs dry.
"$gunsim" --headless --data-dir "$work/probe" --scene GamePlay --frames 2 \
  --dump "$work/range.json" 2>/dev/null
trigger=$(python3 tests/e2e/e2e_tool.py tagged "$work/range.json" guntrigger)
# The gun is shown by the range's start step, so the reserve waits a frame.
cat >"$work/range.txt" <<SCRIPT
frames 2
send Pistol pickAmmo 1000000
press $trigger
SCRIPT

# Wall time of a command in microseconds; its output goes to $work/out.
timed() {
  local begin end
  begin=$(date +%s%N)
  "$@" >"$work/out" 2>&1
  end=$(date +%s%N)
  echo $(((end - begin) / 1000))
}

ours=()
theirs=()
for ((i = 0; i < runs; i++)); do
  rm -rf "$work/data"
  ours+=("$(timed "$gunsim" --headless --data-dir "$work/data" --scene GamePlay \
    --frames "$frames" --script "$work/range.txt" --dump "$work/end.json")")
  shots=$(python3 -c '
import json, sys
d = json.load(open(sys.argv[1]))
gun = next(c["fields"] for o in d["objects"] if o["path"] == "Pistol"
           for c in o["components"] if "currentammo" in c["fields"])
# The reserve began at 1000000 and the clip full; every shot left one of them.
print(1000000 - gun["ammo"] + gun["clipSize"] - gun["currentammo"])' "$work/end.json")
  home="$work/home$i"
  mkdir -p "$home"
  theirs+=("$(HOME="$home" timed "$peer_bin" --path "$peer" --fixed-fps 60 "frames=$frames")")
  peer_line=$(grep '^frames=' "$work/out" || true)
  [ -n "$peer_line" ] || { echo "bench: the peer printed no result:" >&2; cat "$work/out" >&2; exit 1; }
  echo "run $((i + 1)): game ${ours[-1]} us ($shots shots), peer ${theirs[-1]} us ($peer_line)"
done

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
our_median=$(median "${ours[@]}")
peer_median=$(median "${theirs[@]}")
awk -v o="$our_median" -v p="$peer_median" -v f="$frames" -v r="$runs" 'BEGIN {
  printf "whole process, %d frames at 1/60 s, median of %d runs each:\n", f, r
  printf "  game %.3f s (%.2f us a frame), peer %.3f s (%.2f us a frame): the game is %.1fx cheaper a frame\n",
    o / 1e6, o / f, p / 1e6, p / f, p / o
}'
