#!/usr/bin/env bash
# Runs CMD with the browser app served: kelvanto-rankd on a free loopback port with a scratch
# database serves SITE (scripts/web's build-web/site); CMD finds it at $KV_WEB_BASE, and the server's
# operator console at $KV_WEB_CONSOLE (operator "web", token $KV_WEB_TOKEN) to read the boards.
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
token=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
hash=$(printf '%s\n' "$token" | "$build/server/kelvanto-rankd" --hash-token)
printf 'argon2_ops = 1\nargon2_mem = 1048576\nadmin_listen = 127.0.0.1\nadmin_port = 0\noperator = web %s\n' "$hash" \
  >"$tmp/rankd.conf"
"$build/server/kelvanto-rankd" --listen 127.0.0.1 --port 0 --db "$tmp/rank.db" --web "$site" \
  --config "$tmp/rankd.conf" >"$tmp/out" 2>"$tmp/err" &
pid=$!
port= admin=
for _ in $(seq 200); do
  port=$(sed -n 's/^listening on .*:\([0-9][0-9]*\)$/\1/p' "$tmp/out")
  admin=$(sed -n 's/^console on .*:\([0-9][0-9]*\)$/\1/p' "$tmp/out")
  [ -n "$port" ] && [ -n "$admin" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
[ -n "$port" ] && [ -n "$admin" ] || { echo "web check: the server did not start" >&2; cat "$tmp/err" >&2; exit 1; }
KV_WEB_BASE="http://127.0.0.1:$port" KV_WEB_CONSOLE="http://127.0.0.1:$admin" KV_WEB_TOKEN=$token "$@"
