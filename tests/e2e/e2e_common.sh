# Sourced by the window tests after `set -euo pipefail`, with `e2e_name` set
# to what their failures are reported as: skips (exit 77) without Xvfb or
# xdotool, and gives `tool`, a scratch folder `work` that goes at exit, and
# `fail`, which reports with the game's log.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tool="python3 $here/e2e_tool.py"
for needed in xvfb-run xdotool python3; do
  if ! command -v "$needed" >/dev/null; then
    echo "SKIPPED: $needed is not installed (tools/install-deps.sh puts it there)"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "$e2e_name: $*" >&2
  [ -f "$work/game.log" ] && sed 's/^/  game: /' "$work/game.log" >&2
  exit 1
}
