#!/usr/bin/env bash
# Packs the game as a .deb with the build's own CPack set-up, unpacks it with
# dpkg-deb into a fresh folder tree, as a clean machine would lay it out but
# under a temporary root, and starts it headless from there. The game must
# find the level data it shipped with (not this source tree's), run and exit
# 0; the package must hold only the game and depend on every runtime package
# it needs. Needs no root. Exits 77 (skipped) without dpkg-deb.
set -euo pipefail
if ! command -v dpkg-deb >/dev/null; then
  echo "SKIPPED: dpkg-deb is not installed"
  exit 77
fi
cpack=${1:?usage: deb_e2e.sh path/to/cpack path/to/build-folder}
build=$(realpath "${2:?usage: deb_e2e.sh path/to/cpack path/to/build-folder}")

work=$(realpath "$(mktemp -d)")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "deb e2e: $*" >&2
  for log in cpack.log game.log; do
    [ -f "$work/$log" ] && sed "s/^/  ${log%.log}: /" "$work/$log" >&2
  done
  exit 1
}

"$cpack" --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed"
debs=("$work"/pkg/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}

depends=$(dpkg-deb --field "$deb" Depends)
for needed in libsdl2 libgles2 libegl1 libopenal1 libbullet libsqlite3; do
  [[ $depends == *"$needed"* ]] || fail "Depends has no $needed: $depends"
done

# Only the game: its executable and its level data in the standard places.
stray=$(dpkg-deb --contents "$deb" | awk '{print $6}' |
  grep -Ev '^\./(usr/?|usr/bin/?|usr/bin/gunsim|usr/share/?|usr/share/gunsim/?|usr/share/gunsim/assets/.*)$' || true)
[ -z "$stray" ] || fail "the package holds more than the game: $stray"

# The assets come with their index and the fonts the text is set in.
contents=$(dpkg-deb --contents "$deb")
for shipped in index.txt fonts/DejaVuSans.ttf fonts/DejaVuSans-Bold.ttf fonts/LICENSE; do
  [[ $contents == *"./usr/share/gunsim/assets/$shipped"* ]] || fail "the package lacks assets/$shipped"
done

dpkg-deb --extract "$deb" "$work/root"
cd "$work"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$work/root/usr/bin/gunsim" \
  --headless --seconds 1 --data-dir "$work/data" >/dev/null 2>"$work/game.log" ||
  fail "the unpacked game exited $?"
grep -qxF "assets: level data from $work/root/usr/share/gunsim/assets" "$work/game.log" ||
  fail "the unpacked game did not take the level data it shipped with"
grep -qF "scene MainMenu" "$work/game.log" || fail "the unpacked game never reached the menu"
echo "deb e2e: $(basename "$deb") unpacked and ran from $work/root"
