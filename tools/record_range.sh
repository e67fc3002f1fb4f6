#!/usr/bin/env bash
# Records what a player hears in a short session, through OpenAL Soft's wave
# output, and prints its levels: the gallery's pistol showing itself, two
# weapon changes (each cuts the voices of the gun it leaves: they must fade,
# not click), the rifle confirmed, a burst held on the range (its hall rings,
# the casings land), a pause for the tails, and Back to the gallery.
#   tools/record_range.sh build/release/gunsim OUT.wav [PICTURE.png]
# Needs xvfb-run, xdotool, python3 and sox.
set -euo pipefail
gunsim=$(realpath "${1:?usage: record_range.sh path/to/gunsim OUT.wav [PICTURE.png]}")
out=$(realpath -m "${2:?usage: record_range.sh path/to/gunsim OUT.wav [PICTURE.png]}")
picture=${3:+$(realpath -m "$3")}
here=$(cd "$(dirname "$0")/../tests/e2e" && pwd)
tool="python3 $here/e2e_tool.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$gunsim" --headless --data-dir "$work/probe" --scene gunselection --frames 2 \
  --dump "$work/gallery.json" 2>/dev/null
next=$($tool control "$work/gallery.json" nextgun)
previous=$($tool control "$work/gallery.json" previousgun)
confirm=$($tool control "$work/gallery.json" GamePlay)
printf 'tap %s\nwait 0.5\ntap %s\nwait 1.5\n' "$next" "$confirm" >"$work/confirm.txt"
"$gunsim" --headless --data-dir "$work/probe2" --scene gunselection --script "$work/confirm.txt" \
  --dump "$work/range.json" 2>/dev/null
trigger=$($tool tagged "$work/range.json" guntrigger)
back=$($tool control "$work/range.json" Back)

printf '[general]\ndrivers = wave\n[wave]\nfile = %s\n' "$out" >"$work/alsoft.conf"
cat >"$work/session.sh" <<SESSION
set -euo pipefail
ALSOFT_CONF="$work/alsoft.conf" "$gunsim" --data-dir "$work/data" --scene gunselection \
  --seconds 20 2>"$work/game.log" &
pid=\$!
game_log="$work/game.log"
source "$here/e2e_session.sh"
await gunselection
sleep 3
tap $next
sleep 2.5
tap $next
sleep 1.5
tap $previous
sleep 1
tap $confirm
await GamePlay
sleep 1.5
point $trigger
xdotool mousedown 1
sleep 2.5
xdotool mouseup 1
sleep 2.5
tap $back
await gunselection 2
wait \$pid
SESSION
ALSOFT_DRIVERS=wave xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/session.sh"
sox "$out" -n stats 2>&1
if [ -n "$picture" ]; then
  sox "$out" -n remix - spectrogram -x 1600 -y 513 -z 90 -t "a range session" -o "$picture"
fi
