# Sourced by a window test's session script inside the X server, with `pid`
# the game's process and `game_log` the file its log goes to: the waits and
# taps every session uses.

# Waits until the game's log names a scene (the window logs each one it shows)
# for the given time (the first by default).
await() {
  for _ in $(seq 1 200); do
    [ "$(grep -c "^scene $1\$" "$game_log")" -ge "${2:-1}" ] && return 0
    kill -0 "$pid" 2>/dev/null || { echo "the game ended early" >&2; return 1; }
    sleep 0.1
  done
  echo "no scene $1 within 20 s" >&2
  return 1
}
# A pointer move with --sync to where the pointer already is never returns:
# it comes from a pixel beside, with a move that does not wait.
point() {
  xdotool mousemove $(($1 + 1)) "$2"
  xdotool mousemove --sync "$1" "$2"
}
tap() {
  point "$1" "$2"
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
}
