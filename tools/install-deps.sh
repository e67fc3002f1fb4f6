#!/usr/bin/env bash
# Puts the Debian packages that the game builds and runs with on this machine.
# clang and its runtime libraries (libFuzzer among them) build the fuzz preset;
# clang 19 and LLVM's libc++ 19, the phone toolchain's generation, build the
# clang-libcxx preset. sox reads what tools/record_range.sh records.
# Safe to run again: it installs only what is missing and is quiet otherwise.
# Usage: tools/install-deps.sh [arm64 | apk | --peer]
#   arm64  also what tools/test-arm64.sh cross-builds and runs with: the arm64
#          -dev packages (multiarch), lld, qemu-user-static, and the arm64 libc++
#          unpacked into build/arm64-libcxx/ (dpkg refuses it beside the amd64
#          one, whose files it shares), and Bullet's Debian source in
#          build/arm64-bullet-source/ (Debian's arm64 Bullet fuses multiplies
#          and adds, so its physics parts from the x86-64 build's in the last
#          digits: tools/test-arm64.sh builds it again without)
#   apk    also what tools/package-apk-check.sh packs and signs with: aapt2,
#          zipalign, apksigner, the platform's framework resources, openssl
#   --peer also the general-purpose engine that tools/bench_peer.sh races
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-}"

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libgles-dev libegl-dev libbullet-dev libopenal-dev
  libglm-dev nlohmann-json3-dev libsqlite3-dev libstb-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool python3 sox
  clang libclang-rt-dev
  clang-19 libc++-19-dev libc++abi-19-dev
)
# The arm64 libraries the game links and the Mesa drivers its GL tests draw
# with (softpipe), beside the amd64 ones.
arm64_packages=(
  lld-19 llvm-19 qemu-user-static
  libc6-dev:arm64 libgcc-12-dev:arm64
  libsdl2-dev:arm64 libgles-dev:arm64 libegl-dev:arm64 libbullet-dev:arm64
  libopenal-dev:arm64 libsqlite3-dev:arm64
  libgl1-mesa-dri:arm64 libegl-mesa0:arm64
)
# Unpacked, not installed: C++ headers and libraries for the cross build only.
arm64_libcxx=(libc++-19-dev libc++1-19 libc++abi-19-dev libc++abi1-19 libunwind-19 libunwind-19-dev)
apk_packages=(lld-19 aapt zipalign apksigner android-framework-res openssl)

case "$mode" in
  "") ;;
  arm64) packages+=("${arm64_packages[@]}") ;;
  apk) packages+=("${apk_packages[@]}") ;;
  --peer) packages+=(godot3-server) ;;
  *)
    echo "usage: tools/install-deps.sh [arm64 | apk | --peer]" >&2
    exit 2
    ;;
esac

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
updated=""
update() {
  [ -n "$updated" ] || $sudo apt-get update -qq
  updated=yes
}

if [ "$mode" = arm64 ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "adding the arm64 architecture to dpkg"
  $sudo dpkg --add-architecture arm64
  update
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  update
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ "$mode" = arm64 ]; then
  # The same version as the amd64 libc++, so both builds compile one library.
  version=$(dpkg-query -W -f='${Version}' libc++-19-dev:amd64)
  dest=build/arm64-libcxx
  if [ "$(cat "$dest/version" 2>/dev/null)" != "$version" ]; then
    echo "unpacking the arm64 libc++ $version into $dest"
    debs="$(mktemp -d)"
    chmod 755 "$debs"  # apt downloads as its own user
    (cd "$debs" && apt-get download -qq "${arm64_libcxx[@]/%/:arm64=$version}")
    rm -rf "$dest"
    mkdir -p "$dest"
    for deb in "$debs"/*.deb; do dpkg-deb -x "$deb" "$dest"; done
    rm -rf "$debs"
    echo "$version" >"$dest/version"
  fi

  # The source of the Bullet the amd64 build links, through apt with lists of
  # its own (Debian's archives as this machine's apt names them), so that the
  # machine's own apt set-up is left as it was.
  bullet="$(dpkg-query -W -f='${source:Package}=${source:Version}' libbullet-dev:amd64)"
  dest=build/arm64-bullet-source
  if [ "$(cat "$dest/version" 2>/dev/null)" != "$bullet" ]; then
    echo "fetching the source of $bullet into $dest"
    apt_dir="$(mktemp -d)"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/source"
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT) $(LABEL)' \
      "Created-By: Packages" "Architecture: amd64" | sort -u |
      awk '$4 == "Debian" { print "deb-src " $1 " " $2 " " $3 }' >"$apt_dir/sources.list"
    apt_opts=(-qq -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
      -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)
    apt-get "${apt_opts[@]}" update
    (cd "$apt_dir/source" && apt-get "${apt_opts[@]}" source "$bullet" >/dev/null)
    rm -rf "$dest"
    mv "$apt_dir"/source/*/ "$dest"
    rm -rf "$apt_dir"
    echo "$bullet" >"$dest/version"
  fi
fi
