#!/usr/bin/env bash
# The Debian package from end to end: built with CPack from this build tree; its dependencies are
# exactly the packages of the libraries the program links (plus the fonts it opens); installed by
# dpkg into a throw-away root that knows the host's installed packages (so dpkg checks the
# dependencies itself); the installed program started headless from there reaches the map with its
# installed assets and takes a screenshot; removed again without leftovers.
#   package_check.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# 1. The package.
(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1) ||
  { cat "$tmp/cpack.log" >&2; fail "cpack"; }
deb=$(find "$tmp/out" -name "kelvanto_*.deb" | head -n 1)
[ -n "$deb" ] || fail "no package in $tmp/out/package"
echo "ok: built $(basename "$deb")"

# 2. Dependencies: one per linked library's package, and nothing else but the fonts.
depends=$(dpkg-deb -f "$deb" Depends)
dpkg-deb -x "$deb" "$tmp/x"
bin="$tmp/x/usr/bin/kelvanto"
declare -A want=([fonts-noto-cjk]=1)
for soname in $(readelf -d "$bin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  path=$(ldd "$bin" | awk -v s="$soname" '$1 == s { print $3 }')
  [ -n "$path" ] || fail "$soname is not found on this system"
  pkg=
  for p in "$path" "$(readlink -f "$path")" "/usr$path" "${path#/usr}"; do
    pkg=$(dpkg -S "$p" 2>/dev/null | head -n 1 | cut -d: -f1) && [ -n "$pkg" ] && break
  done
  [ -n "$pkg" ] || fail "no package owns $path ($soname)"
  want[$pkg]=1
done
declare -A have=()
IFS=',' read -ra parts <<<"$depends"
for d in "${parts[@]}"; do
  name=$(awk '{ print $1 }' <<<"$d")
  have[$name]=1
done
for p in "${!want[@]}"; do [ -n "${have[$p]:-}" ] || fail "Depends lacks $p (linked): $depends"; done
for p in "${!have[@]}"; do [ -n "${want[$p]:-}" ] || fail "Depends names $p, which the program does not link: $depends"; done
echo "ok: Depends is what the program links: $depends"

# 3. Installed into a throw-away root whose package database is a copy of the host's.
root="$tmp/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
cp /var/lib/dpkg/status "$root/var/lib/dpkg/status"
touch "$root/var/lib/dpkg/available"
dpkgr=(dpkg --root="$root" --log=/dev/null --force-not-root --force-bad-path)
"${dpkgr[@]}" -i "$deb" >"$tmp/dpkg.log" 2>&1 || { grep -v "files list file" "$tmp/dpkg.log" >&2; fail "dpkg -i"; }
[ -x "$root/usr/bin/kelvanto" ] || fail "no usr/bin/kelvanto in the root"
for f in usr/share/kelvanto/art/map.svg usr/share/kelvanto/lib1/c.config usr/share/kelvanto/lib1/data/data.word \
         usr/share/kelvanto/sound/sound_b_bg1.ogg usr/share/applications/app.kelvanto.Kelvanto.desktop \
         usr/share/metainfo/app.kelvanto.Kelvanto.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/app.kelvanto.Kelvanto.svg \
         usr/share/icons/hicolor/48x48/apps/app.kelvanto.Kelvanto.png \
         usr/share/icons/hicolor/256x256/apps/app.kelvanto.Kelvanto.png; do
  [ -s "$root/$f" ] || fail "the package did not install $f"
done
desktop-file-validate "$root/usr/share/applications/app.kelvanto.Kelvanto.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/app.kelvanto.Kelvanto.metainfo.xml" >/dev/null ||
  fail "AppStream metadata"
echo "ok: installed into $root"

# 4. Started from there, headless, without --assets. A module only the installed assets hold shows
#    that those are what it reads.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
app=("$root/usr/bin/kelvanto" --storage "$tmp/storage" --documents "$tmp/documents")
printf '<svg xmlns="http://www.w3.org/2000/svg" xmlns:kv="https://kelvanto.app/art"><g kv:symbol="pkg_probe"><circle r="20" fill="#ffcc33"/></g></svg>\n' \
  >"$root/usr/share/kelvanto/art/pkgprobe.svg"
"${app[@]}" --art-sheet pkgprobe "$tmp/probe.png" >"$tmp/probe.log" 2>&1 || { cat "$tmp/probe.log" >&2; fail "the installed program does not read its installed assets"; }
rm "$root/usr/share/kelvanto/art/pkgprobe.svg"
printf 'wait 4500ms\nexpect screen UIMap1\nexpect visible **/setting_btn\nscreenshot installed_map\n' >"$tmp/map.kvs"
"${app[@]}" --headless --script "$tmp/map.kvs" --screenshot "$tmp/shots" >"$tmp/run.log" 2>&1 ||
  { tail -20 "$tmp/run.log" >&2; fail "the installed program did not reach the map"; }
[ "$(head -c 8 "$tmp/shots/installed_map.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "no screenshot"
if [ -n "${KV_PACKAGE_SHOTS:-}" ]; then mkdir -p "$KV_PACKAGE_SHOTS" && cp "$tmp/shots/installed_map.png" "$KV_PACKAGE_SHOTS/"; fi
echo "ok: the installed program reached the map and took a screenshot"

# 5. Removed: nothing of it stays.
"${dpkgr[@]}" -r kelvanto >"$tmp/dpkg-r.log" 2>&1 || { grep -v "files list file" "$tmp/dpkg-r.log" >&2; fail "dpkg -r"; }
[ ! -e "$root/usr/bin/kelvanto" ] || fail "usr/bin/kelvanto stayed"
[ ! -e "$root/usr/share/kelvanto" ] || fail "usr/share/kelvanto stayed: $(find "$root/usr/share/kelvanto" | head -3)"
[ ! -e "$root/usr/share/applications/app.kelvanto.Kelvanto.desktop" ] || fail "the desktop entry stayed"
echo "ok: removed cleanly"
