#!/usr/bin/env bash
# Command-line mistakes end with one clear line and a non-zero status, never a silent run.
set -u
app=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
touch "$tmp/afile"
printf 'wait 100000000s\n' > "$tmp/long.kvs"
fail=0
check() {  # STATUS PATTERN ARGS...
  local want=$1 pat=$2; shift 2
  out=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$app" --storage "$tmp/s" --documents "$tmp/d" "$@" 2>&1 </dev/null)
  got=$?
  if [ "$got" != "$want" ] || ! grep -q -- "$pat" <<<"$out"; then
    echo "FAIL: $* -> status $got (want $want), output: $(tail -3 <<<"$out")"
    fail=1
  else
    echo "ok: $*"
  fi
}
check 2 'unknown device "tv"; choose android-tablet, android-phone, pc or browser' --headless --device tv
check 2 'each 64 to 8192 pixels' --headless --screen 0x0
check 2 'each 64 to 8192 pixels' --headless --screen 100000x100000
check 2 'is a file, not a directory' --headless --storage "$tmp/afile"
check 2 'is a file, not a directory' --headless --documents "$tmp/afile"
check 2 'is not a directory' --headless --assets "$tmp/none"
check 1 'it is a directory' --headless --script "$tmp"
check 1 'No such file or directory' --headless --script "$tmp/missing.kvs"
check 1 'at most 1 hour' --headless --script "$tmp/long.kvs"
check 2 '--rank-url wants an http or https URL' --headless --rank-url ftp://rank.example/api
check 2 '--ads-url wants an http or https URL' --headless --ads-url 'javascript:alert(1)'
check 2 '--params-url needs a value' --headless --params-url
for opt in --rank-url --params-url --ads-url; do check 0 "$opt URL" --help; done
# A second app on the same storage folder says so and stops (this shell holds the lock the
# way a running app does); once the holder lets go, the app starts.
mkdir -p "$tmp/s"
exec 9>"$tmp/s/kelvanto.lock"
flock -n 9 || { echo "FAIL: could not take the lock for the check"; fail=1; }
check 4 'the app is already running' --headless --frames 1
exec 9>&-
check 0 '' --headless --frames 1
exit $fail
