#!/usr/bin/env bash
# Assembles a test APK from the phone project (android/): its manifest, the
# game's assets/ folder and a placeholder arm64 libmain.so; aligns it, signs it
# with a key made for this run only, and checks the manifest, the packed
# assets, the library's place and the signature. It proves the packaging, not
# the native code: the library inside is a placeholder, and there is no
# classes.dex (no dexer here), so the APK is not one a phone would start.
# Usage: tools/package-apk-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh apk
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
gradle=android/app/build.gradle
setting() { sed -n "s/^ *$1 \"\{0,1\}\([^\"]*\)\"\{0,1\}$/\1/p" "$gradle" | head -1; }
package="$(setting applicationId)"
minSdk="$(setting minSdk)"
targetSdk="$(setting targetSdk)"
versionCode="$(setting versionCode)"
versionName="$(setting versionName)"
echo "package $package $versionName ($versionCode), SDK $minSdk to $targetSdk"

# The manifest as the Android build merges it: the package from build.gradle.
sed "s|<manifest |<manifest package=\"$package\" |" android/app/src/main/AndroidManifest.xml \
  >"$work/AndroidManifest.xml"
aapt2 link -o "$work/base.apk" -I /usr/share/android-framework-res/framework-res.apk \
  --manifest "$work/AndroidManifest.xml" --min-sdk-version "$minSdk" \
  --target-sdk-version "$targetSdk" --version-code "$versionCode" --version-name "$versionName" \
  -A assets

# A placeholder where the game's library goes: an arm64 shared object that
# holds nothing of the game.
echo 'int gunsim_placeholder(void) { return 0; }' >"$work/placeholder.c"
clang-19 --target=aarch64-linux-android24 -fuse-ld=lld -shared -nostdlib -o "$work/libmain.so" \
  "$work/placeholder.c"
python3 - "$work/base.apk" "$work/libmain.so" <<'EOF'
import sys, zipfile
# Native libraries are stored, not deflated, so that the phone maps them in place.
with zipfile.ZipFile(sys.argv[1], "a") as apk:
    apk.write(sys.argv[2], "lib/arm64-v8a/libmain.so", compress_type=zipfile.ZIP_STORED)
EOF
zipalign -p -f 4 "$work/base.apk" "$work/aligned.apk"

# A throwaway key and certificate, made here and gone with the work folder.
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=gunsim package check" \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
openssl pkcs8 -topk8 -nocrypt -in "$work/key.pem" -outform DER -out "$work/key.pk8"
apksigner sign --key "$work/key.pk8" --cert "$work/cert.pem" --out "$work/gunsim-test.apk" \
  "$work/aligned.apk"
apk="$work/gunsim-test.apk"

failed=0
check() {
  local what="$1"
  shift
  if "$@" >/dev/null 2>&1; then
    echo "ok: $what"
  else
    echo "FAILED: $what"
    failed=1
  fi
}
manifest="$(aapt2 dump xmltree --file AndroidManifest.xml "$apk")"
has() { grep -qE "$1" <<<"$manifest"; }
lacks() { ! grep -qE "$1" <<<"$manifest"; }
check "package $package" has "package=\"$package\""
check "OpenGL ES 3.0 required" has 'glEsVersion\(0x01010281\)=0x00030000'
check "the activity keeps to landscape, either way up (sensorLandscape)" \
  has 'screenOrientation\(0x0101001e\)=6'
check "the launcher starts .GunsimActivity" has '"\.GunsimActivity"'
check "no network permission" lacks 'permission\.(INTERNET|ACCESS_NETWORK_STATE|ACCESS_WIFI_STATE)'
check "assets packed whole: every file of assets/, the same bytes, nothing else" \
  python3 - "$apk" assets <<'EOF'
import pathlib, sys, zipfile
apk, root = zipfile.ZipFile(sys.argv[1]), pathlib.Path(sys.argv[2])
shipped = {f"assets/{p.relative_to(root)}": p.read_bytes() for p in root.rglob("*") if p.is_file()}
packed = {n for n in apk.namelist() if n.startswith("assets/")}
sys.exit(packed != set(shipped) or any(apk.read(n) != b for n, b in shipped.items()))
EOF
check "lib/arm64-v8a/libmain.so is an aarch64 shared object, stored, page-aligned" \
  python3 - "$apk" <<'EOF'
import sys, zipfile
apk = zipfile.ZipFile(sys.argv[1])
info = apk.getinfo("lib/arm64-v8a/libmain.so")
elf = apk.read(info)
with open(sys.argv[1], "rb") as f:
    f.seek(info.header_offset + 26)
    name_len, extra_len = int.from_bytes(f.read(2), "little"), int.from_bytes(f.read(2), "little")
start = info.header_offset + 30 + name_len + extra_len
ok = (elf[:4] == b"\x7fELF" and elf[18:20] == b"\xb7\x00" and info.compress_type == zipfile.ZIP_STORED
      and start % 4096 == 0)
sys.exit(not ok)
EOF
check "zipalign: aligned" zipalign -c -p 4 "$apk"
signature="$(apksigner verify --verbose --print-certs "$apk" 2>&1 || true)"
echo "$signature" | grep -E '^Verified using v[0-9]|^Signer #1 certificate (DN|SHA-256)' || true
check "signature verified (APK signature scheme v2)" grep -q 'Verified using v2 scheme (APK Signature Scheme v2): true' <<<"$signature"
certDigest="$(openssl x509 -in "$work/cert.pem" -outform DER | sha256sum | cut -d' ' -f1)"
check "signed by this run's throwaway key" grep -q "SHA-256 digest: $certDigest" <<<"$signature"

echo "$(stat -c %s "$apk") bytes: $(python3 -c 'import sys, zipfile; print(len(zipfile.ZipFile(sys.argv[1]).namelist()))' "$apk") entries"
echo "this proves the packaging (manifest, assets, library layout, alignment, signature),"
echo "not the native code: libmain.so in it is a placeholder and it holds no classes.dex"
[ "$failed" -eq 0 ] || exit 1
echo "APK packaging check passed"
