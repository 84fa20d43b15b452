#!/usr/bin/env bash
# The browser test: web.mjs in Debian's Chromium against the page served by its own server.
#   tests/web/web_check.sh HOST_BUILD SITE [SHOT_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
shots=${3:-}
keep=
[ -n "$shots" ] || { shots=$(mktemp -d); keep=no; }
status=0
"$here/with_server.sh" "$1" "$2" sh -c 'node "$0/web.mjs" "$KV_WEB_BASE" "$1"' "$here" "$shots" || status=$?
[ -z "$keep" ] || rm -rf "$shots"
exit "$status"
