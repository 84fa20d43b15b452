#!/usr/bin/env bash
# The browser app's budgets (docs/web.md) as medians over ROUNDS fresh page loads.
#   bench/web/web_bench.sh HOST_BUILD SITE [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/../../tests/web/with_server.sh" "$1" "$2" sh -c 'node "$0/web_bench.mjs" "$KV_WEB_BASE" "$1"' "$here" "${3:-5}"
