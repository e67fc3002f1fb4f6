#!/usr/bin/env bash
# Builds the game and its tests for 64-bit ARM with clang 19 and libc++ (the
# compiler generation of the phone toolchain, cmake/aarch64-clang-libcxx.cmake),
# runs the tests under qemu, and checks that the demo script's headless dumps
# are byte for byte those of the x86-64 build (build/debug, built if missing).
# qemu is registered with the kernel's binfmt_misc for the run and unregistered
# after; where that cannot be done (no root, no binfmt_misc) the tests run
# through qemu-aarch64-static named as the build's emulator.
# Usage: [JOBS=N] [ARM64_NO_BINFMT=1] tools/test-arm64.sh
#   JOBS: builds and tests at once (all cores by default); ARM64_NO_BINFMT:
#   through the emulator even where binfmt_misc could be used
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
build=build/arm64
host=build/debug
qemu=/usr/bin/qemu-aarch64-static

bash tools/install-deps.sh arm64

binfmt=/proc/sys/fs/binfmt_misc
mounted=""
registered=""
cleanup() {
  if [ -n "$registered" ]; then
    echo -1 >"$binfmt/qemu-aarch64"
    echo "qemu unregistered from binfmt_misc"
  fi
  [ -z "$mounted" ] || umount "$binfmt"
}
trap cleanup EXIT

# Registers qemu for aarch64 programs unless it already is; says why not when
# it cannot be.
register() {
  if [ -n "${ARM64_NO_BINFMT:-}" ]; then
    echo "binfmt_misc left alone (ARM64_NO_BINFMT is set)"
    return 1
  fi
  if [ -e "$binfmt/qemu-aarch64" ]; then
    echo "qemu is already registered in binfmt_misc: left as it is"
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "binfmt_misc needs root to register qemu, and this is $(id -un)"
    return 1
  fi
  if [ ! -e "$binfmt/register" ]; then
    mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null || {
      echo "binfmt_misc cannot be mounted here"
      return 1
    }
    mounted=yes
  fi
  # The entry qemu-user-static ships, its interpreter opened once (F), so that
  # it works in any mount namespace.
  if ! cat /usr/lib/binfmt.d/qemu-aarch64.conf >"$binfmt/register" 2>/dev/null; then
    echo "binfmt_misc refused the qemu entry"
    return 1
  fi
  registered=yes
  echo "qemu registered in binfmt_misc for this run"
}

emulator=""
if ! register; then
  echo "so the tests run through $qemu as the build's emulator"
  emulator="$qemu"
  # A folder of its own: the tests found in a build run as that build was set.
  build=build/arm64-emulated
fi

toolchain="$PWD/cmake/aarch64-clang-libcxx.cmake"
# Bullet from its source, with multiplies and adds kept apart as in the game:
# Debian's arm64 Bullet fuses them, and its physics then parts from x86-64's.
bullet="$PWD/build/arm64-bullet"
version="$(cat build/arm64-bullet-source/version)"
if [ "$(cat "$bullet/version" 2>/dev/null)" != "$version" ]; then
  echo "building Bullet ($version) for aarch64 without fused multiply-adds"
  rm -rf "$bullet" build/arm64 build/arm64-emulated
  cmake -S build/arm64-bullet-source -B build/arm64-bullet-build -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$bullet" \
    -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF >"$bullet.log" 2>&1 ||
    { cat "$bullet.log"; exit 1; }
  cmake --build build/arm64-bullet-build -j "$jobs" >>"$bullet.log" 2>&1 || { tail -40 "$bullet.log"; exit 1; }
  cmake --install build/arm64-bullet-build >/dev/null
  echo "$version" >"$bullet/version"
fi

echo "cross-building with clang 19 and libc++ for aarch64"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DGUNSIM_BENCH=OFF -DBULLET_ROOT="$bullet" -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" >/dev/null
cmake --build "$build" -j "$jobs"
readelf -h "$build/gunsim" | sed -n 's/^ *Machine: */built for: /p'

# Mesa's llvmpipe crashes under qemu-user; softpipe draws the GL tests.
export GALLIUM_DRIVER=softpipe LIBGL_ALWAYS_SOFTWARE=1
echo "left out under emulation: the tests labelled 'window' (window_e2e, yard_e2e): they drive"
echo "the real window and wait on its frames, which softpipe under qemu draws at about 0.1 a second;"
echo "and 'desktop-package' (deb_e2e): the .deb is the x86-64 desktop's, with Debian's shared Bullet"
ctest --test-dir "$build" -j "$jobs" -LE 'window|desktop-package' --output-on-failure

# The same dumps from both builds: at the end of the launch scene's first two
# seconds, and after every wait of the demo script and at its end.
[ -x "$host/gunsim" ] || {
  cmake --preset debug >/dev/null
  cmake --build --preset debug -j "$jobs" --target gunsim
}
dumps="$build/dumps"
rm -rf "$dumps"
mkdir -p "$dumps"
run() {
  local out="$1" data="$dumps/data"
  shift
  mkdir -p "$out"
  awk -v out="$out" '{ print } /^wait / { n++; print "dump " out "/wait" n ".json" }' \
    tools/demo.txt >"$dumps/demo.txt"
  rm -rf "$data"
  "$@" --headless --assets assets --data-dir "$data" --seconds 2 --dump "$out/launch.json" \
    2>/dev/null
  rm -rf "$data"
  "$@" --headless --assets assets --data-dir "$data" --script "$dumps/demo.txt" \
    --dump "$out/demo.json" 2>/dev/null
}
run "$dumps/x86-64" "$host/gunsim"
run "$dumps/aarch64" $emulator "$build/gunsim"

different=0
for dump in "$dumps"/x86-64/*.json; do
  name="$(basename "$dump")"
  if cmp -s "$dump" "$dumps/aarch64/$name"; then
    echo "dump $name: identical ($(wc -c <"$dump") bytes)"
  else
    echo "dump $name: DIFFERS between x86-64 and aarch64"
    diff <(tr ',' '\n' <"$dump") <(tr ',' '\n' <"$dumps/aarch64/$name") | head -10 || true
    different=1
  fi
done
[ "$different" -eq 0 ] || exit 1

# What a phone would download: the game, stripped, with the libraries it
# brings along (Bullet and libc++ are inside it; GL, EGL and the C library are
# the phone's), and the assets, each deflated as an APK packs them.
llvm-strip-19 -o "$build/gunsim.stripped" "$build/gunsim"
multiarch=/usr/lib/aarch64-linux-gnu
python3 - "$build/gunsim.stripped" "$multiarch/libSDL2-2.0.so.0" "$multiarch/libopenal.so.1" \
  "$multiarch/libsqlite3.so.0" <<'EOF'
import os, pathlib, sys, zlib
def deflated(data):
    return len(zlib.compress(data, 9))
game = 0
for f in sys.argv[1:]:
    data = pathlib.Path(f).read_bytes()
    game += deflated(data)
    print(f"  {os.path.basename(f)}: {len(data) / 1e6:.2f} MB, {deflated(data) / 1e6:.2f} MB deflated")
assets = [p for p in pathlib.Path("assets").rglob("*") if p.is_file()]
raw = sum(p.stat().st_size for p in assets)
packed = sum(deflated(p.read_bytes()) for p in assets)
print(f"size: the arm64 game with its libraries {game / 1e6:.2f} MB deflated; "
      f"the assets {raw / 1e6:.2f} MB, {packed / 1e6:.2f} MB deflated; "
      f"{(game + packed) / 1e6:.2f} MB in all")
EOF
echo "aarch64: the tests pass under qemu and every dump matches the x86-64 build's"
