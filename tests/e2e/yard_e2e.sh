#!/usr/bin/env bash
# The yard in the real window under Xvfb: the menu's second button opens it,
# a held click swings the knife at the dummy in front, F12 saves a picture of
# the swing, Escape goes back to the menu, where the run must end with the
# picture showing something (YARD_SHOT names a file to keep it in). Exits 77
# (skipped) without Xvfb or xdotool.
set -euo pipefail
gunsim=$(realpath "${1:?usage: yard_e2e.sh path/to/gunsim}")
e2e_name="yard e2e"
source "$(dirname "$0")/e2e_common.sh"

"$gunsim" --headless --data-dir "$work/probe" --scene MainMenu --frames 2 \
  --dump "$work/menu.json" 2>/dev/null
yard=$($tool control "$work/menu.json" Open)

cat >"$work/session.sh" <<SESSION
set -euo pipefail
ASAN_OPTIONS="\${ASAN_OPTIONS:+\$ASAN_OPTIONS:}detect_leaks=0" "$gunsim" --data-dir "$work/data" --dump "$work/dump.json" \
  2>"$work/game.log" &
pid=\$!
game_log="$work/game.log"
source "$here/e2e_session.sh"
await MainMenu
sleep 0.5
tap $yard
await Yard
sleep 1.5
# A held click on the right half: the knife swings while the view stays put.
xdotool mousemove --sync 900 360 mousedown 1
sleep 0.45
xdotool key F12
sleep 0.6
xdotool mouseup 1
sleep 0.5
xdotool key Escape
await MainMenu 2
sleep 0.3
kill -TERM \$pid
wait \$pid
SESSION

xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/session.sh" || fail "the session did not run through"
grep -q "^scene Yard$" "$work/game.log" || fail "the yard never opened"
[ "$($tool scene "$work/dump.json")" = MainMenu ] || fail "Escape did not leave the yard"
f12=$(ls "$work"/data/screenshot-*.png 2>/dev/null | head -1)
[ -n "$f12" ] || fail "F12 saved no screenshot in the yard"
$tool picture "$f12" >/dev/null || fail "the yard screenshot is blank"
if [ -n "${YARD_SHOT:-}" ]; then cp "$f12" "$YARD_SHOT"; fi
echo "yard e2e: entered the yard, swung and left"
