#!/usr/bin/env bash
# The real window under Xvfb, driven by real pointer events on the controls:
# Play on the menu, confirm in the gallery, Back from the range to the
# gallery and confirm again, the trigger held until the gun (the pistol a
# fresh gallery shows) has fired its clip and all its reserve, F12 for a
# picture of the out-of-rounds prompt, Refill, and Escape twice (the range's
# Back, then the gallery's) to the menu. Then the picture must show the
# prompt, and the dump the menu with the confirmed gun and a full clip saved,
# which nothing but Refill gives a gun with no reserve left. Exits 77
# (skipped) without Xvfb or xdotool.
set -euo pipefail
gunsim=$(realpath "${1:?usage: window_e2e.sh path/to/gunsim}")
e2e_name="window e2e"
source "$(dirname "$0")/e2e_common.sh"

# Where to tap, from the level data as the game lays it out: headless runs
# of the same flow on a scratch store say where the controls and the
# confirmed gun's trigger are on the 1280x720 logical screen.
"$gunsim" --headless --data-dir "$work/probe" --scene MainMenu --frames 2 \
  --dump "$work/menu.json" 2>/dev/null
"$gunsim" --headless --data-dir "$work/probe" --scene gunselection --frames 2 \
  --dump "$work/gallery.json" 2>/dev/null
play=$($tool control "$work/menu.json" Play_button)
confirm=$($tool control "$work/gallery.json" GamePlay)
cat >"$work/confirm.txt" <<SCRIPT
tap $confirm
wait 1.5
SCRIPT
"$gunsim" --headless --data-dir "$work/probe2" --scene gunselection --script "$work/confirm.txt" \
  --dump "$work/range.json" 2>/dev/null
trigger=$($tool tagged "$work/range.json" guntrigger)
back=$($tool control "$work/range.json" Back)
refill=$($tool control "$work/range.json" Refill)
gun=$($tool pref "$work/range.json" CurrentGun)
clip=$($tool field "$work/range.json" guntrigger '*' clipSize)
[ "$gun" = 0 ] || fail "a fresh gallery confirms gun $gun, not the pistol the hold below empties"

# The session itself, inside the X server. The GL driver keeps memory until
# the process ends and is unloaded before a sanitizer build's leak check, which
# then cannot name it: the window's run is checked for behaviour, not leaks.
cat >"$work/session.sh" <<SESSION
set -euo pipefail
ASAN_OPTIONS="\${ASAN_OPTIONS:+\$ASAN_OPTIONS:}detect_leaks=0" "$gunsim" --data-dir "$work/data" --dump "$work/dump.json" --screenshot "$work/shot.png" \
  2>"$work/game.log" &
pid=\$!
game_log="$work/game.log"
source "$here/e2e_session.sh"
await MainMenu
sleep 0.5
tap $play
await gunselection
sleep 1
tap $confirm
await GamePlay
sleep 1.5
tap $back
await gunselection 2
sleep 1
tap $confirm
await GamePlay 2
sleep 1.5
# The pistol's 12 rounds and 96 in reserve, with its reloads, take about 35 s
# of game time, longer on a slow machine whose frames the game clock caps:
# held until an F12 picture shows the out-of-rounds prompt, for at most 150 s.
emptied() {
  local shot
  shot=\$(ls -t "$work"/data/screenshot-*.png 2>/dev/null | head -1)
  [ -n "\$shot" ] || return 1
  read -r r g b < <($tool pixel "\$shot" 370 60)
  [ "\$r" -gt 140 ] && [ "\$g" -lt 80 ] && [ "\$b" -lt 80 ]
}
point $trigger
xdotool mousedown 1
sleep 30
for _ in \$(seq 1 24); do
  sleep 5
  xdotool key F12
  sleep 0.7
  emptied && break
done
xdotool mouseup 1
sleep 0.5
tap $refill
sleep 1
xdotool key Escape
await gunselection 3
sleep 1
xdotool key Escape
await MainMenu 2
sleep 0.3
kill -TERM \$pid
wait \$pid
SESSION

xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/session.sh" || fail "the session did not run through"

[ -f "$work/dump.json" ] || fail "no dump was written"
shown=$(grep -E '^scene [A-Za-z]+$' "$work/game.log" | cut -d' ' -f2 | paste -sd' ')
[ "$shown" = "Launch MainMenu gunselection GamePlay gunselection GamePlay gunselection MainMenu" ] ||
  fail "the screens went $shown"
[ "$($tool scene "$work/dump.json")" = MainMenu ] || fail "Escape did not end on the menu"
[ "$($tool pref "$work/dump.json" CurrentGun)" = "$gun" ] || fail "CurrentGun is not the confirmed gun $gun"
f12=$(ls -t "$work"/data/screenshot-*.png 2>/dev/null | head -1)
[ -n "$f12" ] || fail "F12 saved no screenshot in the data folder"
$tool picture "$f12" >/dev/null || fail "the F12 screenshot is blank"
# Both ends of the prompt's red band across the top of the screen.
for x in 370 910; do
  read -r r g b < <($tool pixel "$f12" $x 60)
  [ "$r" -gt 140 ] && [ "$g" -lt 80 ] && [ "$b" -lt 80 ] ||
    fail "no out-of-rounds prompt at $x 60 after the hold (colour $r $g $b)"
done
saved=$($tool pref "$work/dump.json" "GunBullets$gun")
[ "$saved" = "$clip" ] || fail "Refill left GunBullets$gun at $saved, not the clip of $clip"
$tool picture "$work/shot.png" >/dev/null || fail "the screenshot at exit is blank"
echo "window e2e: back from the range and in again, gun $gun emptied, refilled to $saved, out by Escape"
