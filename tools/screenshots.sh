#!/usr/bin/env bash
# Makes the README's screenshots with the game's own --screenshot, headless on
# an offscreen context: the menu, the gallery showing three weapons, the
# range mid-shot (flash and casing in the air) and guns on the range mid-reload.
# Usage: tools/screenshots.sh [path/to/gunsim] [folder]   (default docs/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
gunsim=$(realpath "${1:-build/release/gunsim}")
out="${2:-docs/screenshots}"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shot() {  # shot NAME SCENE SCRIPT-TEXT
  rm -rf "$work/data"
  printf '%b' "$3" >"$work/script.txt"
  "$gunsim" --headless --data-dir "$work/data" --scene "$2" --script "$work/script.txt" \
    --screenshot "$out/$1.png" --dump "$work/$1.json" 2>/dev/null
}

shot menu MainMenu 'wait 1\n'
shot gallery_pistol gunselection 'click Slot0\nwait 1.3\n'
shot gallery_revolver gunselection 'click Slot4\nwait 1.2\n'
shot gallery_machinegun gunselection 'click Slot5\nwait 1.2\n'

# The rifle on the range, eight frames into its first burst.
shot rifle_range gunselection 'click Slot1\nwait 0.5\nclick Confirm\nwait 1.5\n'
trigger=$(python3 tests/e2e/e2e_tool.py tagged "$work/rifle_range.json" guntrigger)
shot range_mid_shot gunselection "click Slot1\nwait 0.5\nclick Confirm\nwait 1.5\npress $trigger\nframes 8\n"
rm -f "$out/rifle_range.png"

# The looks of the README's before-and-after table (the "before" ones were
# made once by the build before the shaped models): the rifle mid-reload, the
# carbine on the range, the rifle and its shadow in the gallery.
shot after_rifle_reload gunselection "click Slot1\nwait 0.5\nclick Confirm\nwait 1.5\npress $trigger\nwait 3.6\nrelease\nwait 0.6\n"
shot after_carbine_range gunselection 'click Slot2\nwait 0.5\nclick Confirm\nwait 1.5\n'
shot after_gallery_rifle gunselection 'click Slot1\nwait 1.3\n'

# The pistol's shot seen again in slow motion from beside its ejection port,
# two seconds later: the flash out, the casing leaving the port.
shot range_replay_casing GamePlay 'wait 5.1\ntapobject Pistol/TriggerTouch\nwait 2\nclick Replay\nframes 168\n'

# The machine gun on the range, mid-way through its full reload with 20 rounds
# left on the belt: the feed cover up, the belt about to be laid in.
shot machinegun_range gunselection 'click Slot5\nwait 0.5\nclick Confirm\nwait 3\n'
trigger=$(python3 tests/e2e/e2e_tool.py tagged "$work/machinegun_range.json" guntrigger)
shot range_machinegun_reload gunselection "click Slot5\nwait 0.5\nclick Confirm\nwait 3\npress $trigger\nwait 2.95\nrelease\nwait 0.2\ntapobject MachineGun/MagazineTouch\nwait 0.6\n"
rm -f "$out/machinegun_range.png"
# The shotgun on the range, fired down from its tube of 8 into its reload: the
# gun rolled to its loading port, the second shell in the loading hand.
shot shotgun_range gunselection 'click Slot3\nwait 0.5\nclick Confirm\nwait 1.5\n'
trigger=$(python3 tests/e2e/e2e_tool.py tagged "$work/shotgun_range.json" guntrigger)
shot range_shotgun_reload gunselection "click Slot3\nwait 0.5\nclick Confirm\nwait 1.5\npress $trigger\nwait 6.2\nrelease\nwait 0.58\n"
rm -f "$out/shotgun_range.png"
# The revolver on the range, fired down from six into its reload: the cylinder
# swung out, a round sliding into its chamber.
shot revolver_range gunselection 'click Slot4\nwait 0.5\nclick Confirm\nwait 1.5\n'
trigger=$(python3 tests/e2e/e2e_tool.py tagged "$work/revolver_range.json" guntrigger)
shot range_revolver_reload gunselection "click Slot4\nwait 0.5\nclick Confirm\nwait 1.5\npress $trigger\nwait 4\nrelease\nwait 0.1\n"
rm -f "$out/revolver_range.png"

# The revolver on the range a frame after a shot: kicked up on its spring, the
# flash at its muzzle and at the cylinder's gap. Next steps from the pistol.
shot range_recoil GamePlay "wait 5.1\nclick NextGun\nclick NextGun\nclick NextGun\nclick NextGun\nwait 0.8\ntapobject Revolver/TriggerTouch\nframes 1\n"

# The slugger and the launcher: Next steps from the pistol to them.
slugger='click NextGun\nclick NextGun\nclick NextGun\nclick NextGun\nclick NextGun\nclick NextGun\nwait 0.8\n'
# The launcher's shots wait until the first visit's hints have gone.
launcher="${slugger}click NextGun\nwait 3.6\n"
shot slugger_range GamePlay "$slugger"
trigger=$(python3 tests/e2e/e2e_tool.py tagged "$work/slugger_range.json" guntrigger)
# A slug one frame out of the barrel, its flash still on.
shot range_slug_in_flight GamePlay "${slugger}press $trigger\nframes 2\n"
# Held on the trigger until the clip of ten is spent and the magazine is out.
shot range_slugger_reload GamePlay "${slugger}press $trigger\nwait 4.1\nrelease\n"
shot launcher_range GamePlay "$launcher"
trigger=$(python3 tests/e2e/e2e_tool.py tagged "$work/launcher_range.json" guntrigger)
# The first grenade meets the cans' table downrange.
shot range_blast GamePlay "${launcher}tap $trigger\nframes 31\n"
# Both barrels fired; the breech is open and the shells are out.
shot range_launcher_reload GamePlay "${launcher}tap $trigger\nwait 0.5\ntap $trigger\nwait 1.1\n"
rm -f "$out/slugger_range.png" "$out/launcher_range.png"
# The pistol's group on the near paper target, zoomed in once the first
# visit's hints have gone: eight shots, the group panel below.
group=''
for i in 1 2 3 4 5 6 7 8; do group="${group}tapobject Pistol/TriggerTouch\nwait 0.35\n"; done
shot range_target_group GamePlay "wait 5.2\nclick ZoomIn\n${group}wait 0.6\n"
# The bat mid-swing and the grenade just thrown in the gallery, and the
# yard's knife in mid-swing at the first dummy.
shot gallery_bat gunselection 'click Slot8\nwait 1.2\n'
shot gallery_grenade gunselection 'click Slot9\nwait 1.2\n'
shot yard_knife_swing Yard 'wait 0.6\ninput Fire1 down\nwait 0.25\n'
shot yard_grenade_blast Yard 'wait 0.3\ninput ThrowGrenade down\nwait 1\ninput ThrowGrenade up\nwait 3.3\n'
ls "$out"
