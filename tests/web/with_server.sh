#!/usr/bin/env bash
# Runs CMD with the browser app served: kelvanto-rankd on a free loopback port with a scratch
# database serves SITE (scripts/web's build-web/site); CMD finds it at $KV_WEB_BASE.
#   tests/web/with_server.sh HOST_BUILD SITE CMD...
set -euo pipefail
build=$1 site=$2
shift 2
tmp=$(mktemp -d)
pid=
cleanup() {
  [ -z "$pid" ] || { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
  rm -rf "$tmp"
}
trap cleanup EXIT
printf 'argon2_ops = 1\nargon2_mem = 1048576\n' >"$tmp/rankd.conf"
"$build/server/kelvanto-rankd" --listen 127.0.0.1 --port 0 --db "$tmp/rank.db" --web "$site" \
  --config "$tmp/rankd.conf" >"$tmp/out" 2>"$tmp/err" &
pid=$!
port=
for _ in $(seq 200); do
  port=$(sed -n 's/^listening on .*:\([0-9][0-9]*\)$/\1/p' "$tmp/out")
  [ -n "$port" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
[ -n "$port" ] || { echo "web check: the server did not start" >&2; cat "$tmp/err" >&2; exit 1; }
KV_WEB_BASE="http://127.0.0.1:$port" "$@"
