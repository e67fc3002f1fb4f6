#!/usr/bin/env bash
# The real window under Xvfb, driven by real pointer events: Play on the menu,
# Escape back from the gallery and Play again, confirm in the gallery, three
# taps on the range gun's trigger, F12 for a screenshot in the data folder. Then the dump
# must show the range with the confirmed gun and the rounds it saved, and the
# screenshot must show a picture. Exits 77 (skipped) without Xvfb or xdotool.
set -euo pipefail
gunsim=$(realpath "${1:?usage: window_e2e.sh path/to/gunsim}")
e2e_name="window e2e"
source "$(dirname "$0")/e2e_common.sh"

# Where to tap, from the level data as the game lays it out: a headless run
# of the same flow on a scratch store says where the controls and the
# confirmed gun's trigger are on the 1280x720 logical screen.
"$gunsim" --headless --data-dir "$work/probe" --scene MainMenu --frames 2 \
  --dump "$work/menu.json" 2>/dev/null
"$gunsim" --headless --data-dir "$work/probe" --scene gunselection --frames 2 \
  --dump "$work/gallery.json" 2>/dev/null
play=$($tool control "$work/menu.json" Play_button)
confirm=$($tool control "$work/gallery.json" GamePlay)

# The session itself, inside the X server. The GL driver keeps memory until
# the process ends and is unloaded before a sanitizer build's leak check, which
# then cannot name it: the window's run is checked for behaviour, not leaks.
cat >"$work/session.sh" <<SESSION
set -euo pipefail
ASAN_OPTIONS="\${ASAN_OPTIONS:+\$ASAN_OPTIONS:}detect_leaks=0" "$gunsim" --data-dir "$work/data" --dump "$work/dump.json" --screenshot "$work/shot.png" \
  2>"$work/game.log" &
pid=\$!
# Waits until the game's log names a scene (the window logs each one it shows)
# for the given time (the first by default).
await() {
  for _ in \$(seq 1 200); do
    [ "\$(grep -c "^scene \$1\$" "$work/game.log")" -ge "\${2:-1}" ] && return 0
    kill -0 \$pid 2>/dev/null || { echo "the game ended early" >&2; return 1; }
    sleep 0.1
  done
  echo "no scene \$1 within 20 s" >&2
  return 1
}
tap() {
  xdotool mousemove --sync \$1 \$2 mousedown 1
  sleep 0.15
  xdotool mouseup 1
}
await MainMenu
sleep 0.5
tap $play
await gunselection
sleep 1
xdotool key Escape
await MainMenu 2
sleep 0.5
tap $play
await gunselection 2
sleep 1
tap $confirm
await GamePlay
sleep 1.5
trigger=\$(cat "$work/trigger")
for _ in 1 2 3; do
  tap \$trigger
  sleep 0.6
done
xdotool key F12
sleep 0.5
kill -TERM \$pid
wait \$pid
SESSION

# The trigger of the gun the gallery confirms: a headless run of the same taps.
cat >"$work/confirm.txt" <<SCRIPT
tap $confirm
wait 1.5
SCRIPT
"$gunsim" --headless --data-dir "$work/probe2" --scene gunselection --script "$work/confirm.txt" \
  --dump "$work/range.json" 2>/dev/null
$tool tagged "$work/range.json" guntrigger >"$work/trigger"
gun=$($tool pref "$work/range.json" CurrentGun)
filled=$($tool pref "$work/range.json" "GunBullets$gun")

xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/session.sh" || fail "the session did not run through"

[ -f "$work/dump.json" ] || fail "no dump was written"
scene=$($tool scene "$work/dump.json")
[ "$scene" = GamePlay ] || fail "the run ended in $scene, not on the range"
[ "$($tool pref "$work/dump.json" CurrentGun)" = "$gun" ] || fail "CurrentGun is not the confirmed gun $gun"
saved=$($tool pref "$work/dump.json" "GunBullets$gun")
loaded=$($tool field "$work/dump.json" guntrigger '*' currentammo)
[ "$saved" -lt "$filled" ] || fail "the taps fired nothing: GunBullets$gun is $saved of $filled"
[ "$saved" = "$loaded" ] || fail "GunBullets$gun is $saved but the gun holds $loaded"
$tool picture "$work/shot.png" >/dev/null || fail "the screenshot is blank"
f12=$(ls "$work"/data/screenshot-*.png 2>/dev/null | head -1)
[ -n "$f12" ] || fail "F12 saved no screenshot in the data folder"
$tool picture "$f12" >/dev/null || fail "the F12 screenshot is blank"
echo "window e2e: range with gun $gun, $saved of $filled rounds saved, screenshot shows the range"
