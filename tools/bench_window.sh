#!/usr/bin/env bash
# Benchmarks the real window under Xvfb on Mesa's software renderer, on two
# cores: the range with the trigger held at 1280x720 (frames a second and the
# 99th percentile of the frame time), start-up to the first drawn main menu
# frame, and the peak resident memory.
# Usage: tools/bench_window.sh [path/to/gunsim] [seconds] [more gunsim options]
# (a release build is best; e.g. '--samples 4' measures multisampling)
set -euo pipefail
cd "$(dirname "$0")/.."
gunsim=$(realpath "${1:-build/release/gunsim}")
seconds="${2:-10}"
extra="${*:3}"
for needed in xvfb-run xdotool python3 taskset; do
  command -v "$needed" >/dev/null || { echo "bench: $needed is not installed" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two cores for the whole process, and two rasteriser threads.
export LP_NUM_THREADS=2
pin="taskset -c 0,1"

"$gunsim" --headless --data-dir "$work/probe" --scene GamePlay --frames 2 \
  --dump "$work/range.json" 2>/dev/null
trigger=$(python3 tests/e2e/e2e_tool.py tagged "$work/range.json" guntrigger)

cat >"$work/range.sh" <<SESSION
set -euo pipefail
$pin "$gunsim" --data-dir "$work/data" --scene GamePlay --size 1280x720 --stats \
  --seconds $((seconds + 2)) $extra 2>"$work/range.log" &
pid=\$!
until grep -q "^scene GamePlay" "$work/range.log"; do sleep 0.05; done
xdotool mousemove --sync $trigger mousedown 1
sleep $seconds
grep VmHWM /proc/\$pid/status >"$work/memory"
wait \$pid
xdotool mouseup 1
SESSION
xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/range.sh"

cat >"$work/menu.sh" <<SESSION
$pin "$gunsim" --data-dir "$work/data" --scene MainMenu --stats --frames 30 2>"$work/menu.log"
$pin "$gunsim" --data-dir "$work/data" --stats --seconds 2 2>"$work/launch.log"
SESSION
xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/menu.sh"

echo "range, trigger held ${seconds} s at 1280x720, 2 cores${extra:+, $extra}: $(grep '^stats:' "$work/range.log" | cut -d';' -f1 | sed 's/^stats: //')"
echo "peak resident memory: $(awk '{print $2 / 1024 " MB"}' "$work/memory")"
echo "main menu straight away: $(grep '^stats:' "$work/menu.log" | sed 's/.*first frame drawn \([0-9]*\) ms.*/first drawn frame \1 ms after start/')"
echo "from the launch scene:   $(grep '^stats:' "$work/launch.log" | cut -d';' -f2 | sed 's/^ //')"
