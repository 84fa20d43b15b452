#!/usr/bin/env bash
# The server's Debian package: built with CPack from this build tree; its control data (depends
# from what the program links, the settings file as a conffile, maintainer scripts); extracted
# into a throw-away root; every setting the server knows listed in the conffile, commented out,
# and every listed one valid; the man page renders; the systemd unit graded by
# `systemd-analyze security --offline=true` (exposure at most 2.0); then the unit's own start
# command run from the root with the conffile (systemd is not PID 1 here), talked to, stopped.
#   rankd_package_check.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
tmp=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# 1. The package and its control data.
(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -D CPACK_COMPONENTS_ALL=rankd >"$tmp/cpack.log" 2>&1) ||
  { cat "$tmp/cpack.log" >&2; fail "cpack"; }
deb=$(find "$tmp" -name "kelvanto-rankd_*_amd64.deb" | head -n 1)
[ -n "$deb" ] || fail "no kelvanto-rankd_<version>_amd64.deb"
[ "$(dpkg-deb -f "$deb" Package)" = kelvanto-rankd ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsodium libsqlite3 libpqxx libhiredis libssl; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
dpkg-deb -e "$deb" "$tmp/control"
[ "$(cat "$tmp/control/conffiles")" = /etc/kelvanto/rankd.conf ] || fail "conffiles: $(cat "$tmp/control/conffiles")"
for s in postinst prerm postrm; do
  [ -x "$tmp/control/$s" ] || fail "no $s"
  sh -n "$tmp/control/$s" || fail "$s does not parse"
done
echo "ok: built $(basename "$deb"), Depends: $depends"

# 2. Its files, extracted into a throw-away root.
root="$tmp/root"
dpkg-deb -x "$deb" "$root"
unit="$root/usr/lib/systemd/system/kelvanto-rankd.service"
conf="$root/etc/kelvanto/rankd.conf"
for f in usr/bin/kelvanto-rankd usr/lib/systemd/system/kelvanto-rankd.service etc/kelvanto/rankd.conf \
         usr/share/man/man8/kelvanto-rankd.8.gz usr/share/doc/kelvanto-rankd/copyright; do
  [ -s "$root/$f" ] || fail "the package lacks $f"
done
[ "$(stat -c %a "$conf")" = 640 ] || fail "the settings file is readable by all: $(stat -c %a "$conf")"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$root/usr/share/doc/kelvanto-rankd/copyright" || fail "copyright is not in the machine-readable format"

# 3. The conffile: every key the server takes is there, commented out; uncommented, all are valid.
keys=$(grep -o 'key == "[a-z_0-9]*"' "$src/server/src/RankConfig.cpp" | cut -d'"' -f2 | sort -u)
[ "$(wc -l <<<"$keys")" -gt 40 ] || fail "found too few settings in RankConfig.cpp: $keys"
for k in $keys; do
  grep -q "^#$k = " "$conf" || fail "the conffile does not list \"$k\""
done
grep -v '^ *#' "$conf" | grep -q '[^[:space:]]' && fail "the conffile sets something: $(grep -v '^ *#' "$conf" | grep '[^[:space:]]')"
sed -n 's/^#\([a-z_0-9]* = \)/\1/p' "$conf" >"$tmp/all.conf"
"$root/usr/bin/kelvanto-rankd" --config "$tmp/all.conf" --help >/dev/null 2>"$tmp/all.err" ||
  fail "a value shown in the conffile is refused: $(cat "$tmp/all.err")"
echo "ok: the conffile lists all $(wc -l <<<"$keys") settings, commented out, and each shown value is valid"

# 4. The man page renders without warnings.
man_err=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man8/kelvanto-rankd.8.gz" 2>&1 >"$tmp/man.txt") ||
  fail "man: $man_err"
[ -z "$man_err" ] || fail "man page warnings: $man_err"
grep -q -- '--hash-token' "$tmp/man.txt" || fail "the man page misses --hash-token"
echo "ok: the man page renders"

# 5. The unit: hardened, graded offline (no systemd running is needed for that).
for want in 'DynamicUser=yes' 'StateDirectory=kelvanto' 'ProtectSystem=strict' 'NoNewPrivileges=yes'; do
  grep -qx "$want" "$unit" || fail "the unit lacks $want"
done
grep -q '^StandardOutput=\|^StandardError=' "$unit" && fail "the unit sends its log past the journal"
report=$(systemd-analyze security --offline=true --no-pager "$unit" 2>&1) || fail "systemd-analyze: $report"
exposure=$(sed -n 's/.*Overall exposure level for kelvanto-rankd.service: \([0-9.]*\).*/\1/p' <<<"$report")
[ -n "$exposure" ] || fail "no exposure level in: $report"
awk -v e="$exposure" 'BEGIN { exit !(e <= 2.0) }' || fail "exposure $exposure above 2.0: $report"
echo "ok: systemd-analyze security grades the unit $exposure"

# 6. The unit's start command, as systemd would run it: in its working directory (the state
#    directory, here inside the root), %d the credentials directory holding the settings. The
#    port is the one thing added, so that tests running side by side do not collide.
exec_start=$(sed -n 's/^ExecStart=//p' "$unit")
workdir=$(sed -n 's/^WorkingDirectory=//p' "$unit")
[ "$workdir" = /var/lib/kelvanto ] || fail "WorkingDirectory=$workdir"
read -ra cmd <<<"$exec_start"
for i in "${!cmd[@]}"; do
  case ${cmd[$i]} in /*) cmd[$i]=$root${cmd[$i]} ;; esac
  cmd[$i]=${cmd[$i]//%d/$root/etc/kelvanto}
done
[ "${cmd[0]}" = "$root/usr/bin/kelvanto-rankd" ] || fail "ExecStart runs ${cmd[0]}"
grep -q "^LoadCredential=rankd.conf:/etc/kelvanto/rankd.conf$" "$unit" || fail "the unit does not hand over the settings"
mkdir -p "$root$workdir"
mkfifo "$tmp/out"
(cd "$root$workdir" && exec "${cmd[@]}" --port 0 >"$tmp/out" 2>"$tmp/err") &
pid=$!
exec 3<"$tmp/out"
line=
read -r -t 30 line <&3 || true
port=$(sed -n 's/^listening on 127.0.0.1:\([0-9]*\)$/\1/p' <<<"$line")
[ -n "$port" ] || fail "no 'listening on' line: $line $(cat "$tmp/err")"
[ "$(curl -fsS "http://127.0.0.1:$port/health")" = '{"status":"ok"}' ] || fail "/health"
[ "$(curl -s -o /dev/null -w '%{http_code}' -d 'nothing=1' "http://127.0.0.1:$port/api/Test.php")" = 400 ] ||
  fail "a request without content was not refused"
[ -s "$root$workdir/rank.db" ] || fail "the database is not in the state directory"
kill -TERM "$pid"
wait "$pid" || fail "the server did not stop cleanly on SIGTERM"
pid=
# The log went to stderr (the journal under systemd), one JSON object per line.
grep -q '"event":"started"' "$tmp/err" && grep -q '"event":"stopped"' "$tmp/err" ||
  fail "no start and stop in the log on stderr: $(cat "$tmp/err")"
echo "ok: the unit's command served /health on port $port from $workdir and logged to stderr"
