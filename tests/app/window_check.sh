#!/usr/bin/env bash
# shellcheck disable=SC2016  # the conditions handed to wait_for are single-quoted: each poll evaluates them
# The real app's desktop window on virtual X screens with no window manager: the window fits the
# screen's usable area (less a panel, less the frame a window manager says it draws), what the app
# draws has the window's real size (windowed and full screen), and the window carries the app's
# icon and the class its desktop entry names in StartupWMClass.
#   window_check.sh KELVANTO DESKTOP_ENTRY
# Exits 77 (a skip) only when the X tools are not installed (scripts/setup installs them).
# KV_KEEP=1 keeps the app's logs in the temporary folder.
set -uo pipefail
app=$1 entry=$2
for tool in Xvfb xprop xwininfo; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/setup installs the xvfb and x11-utils packages)"
    exit 77
  fi
done
wmclass=$(sed -n 's/^StartupWMClass=//p' "$entry")
if [ -z "$wmclass" ]; then
  echo "FAIL: $entry names no StartupWMClass"
  exit 1
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/kv_window.XXXXXX")
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done
  wait 2>/dev/null
  if [ -z "${KV_KEEP:-}" ]; then rm -rf "$tmp"; fi
}
trap cleanup EXIT
failed=0
fail() { echo "FAIL [$case_name]: $*"; failed=1; }
# Generous: a busy two-core machine running the sanitizer build starts the app slowly.
deadline_s=90

# A virtual screen of W x H on a display number the server picks itself; -noreset keeps the
# properties set on its root (the usable area) when a tool's connection closes.
start_screen() {
  local fifo="$tmp/display.$1x$2"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "$1x$2x24" 3>"$fifo" >/dev/null 2>&1 &
  pids+=("$!")
  local n=""
  read -r -t 30 n <"$fifo" || true
  if [ -z "$n" ]; then
    echo "FAIL: Xvfb did not start on a $1x$2 screen"
    exit 1
  fi
  display=":$n"
}

# The app with storage, settings and data of its own, its log in $dir/log.
start_app() {
  dir="$tmp/$case_name"
  mkdir -p "$dir/home"
  env -u SDL_VIDEO_X11_WMCLASS DISPLAY="$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy HOME="$dir/home" \
    XDG_CONFIG_HOME="$dir/home/config" XDG_DATA_HOME="$dir/home/data" \
    "$app" --storage "$dir/storage" --documents "$dir/documents" "$@" >"$dir/log" 2>&1 &
  app_pid=$!
  pids+=("$app_pid")
}

stop_app() {
  kill -TERM "$app_pid" 2>/dev/null
  local i
  for ((i = 0; i < 50; i++)); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  # A sanitizer build reports what it found in the log, at the latest on the way out.
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$dir/log"; then
    fail "the sanitizers reported:"
    grep -E -A12 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$dir/log" | sed 's/^/  /' | head -n 40
  fi
}

# The app's top-level window: id, position and size (x11 reports them without a frame here).
read_window() {
  win=$(DISPLAY=$display xwininfo -root -children 2>/dev/null | awk '/"Kelvanto"/ {print $1; exit}')
  [ -n "$win" ] || return 1
  local info
  info=$(DISPLAY=$display xwininfo -id "$win" 2>/dev/null) || return 1
  wx=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  wy=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
  ww=$(awk '/Width:/ {print $2}' <<<"$info")
  wh=$(awk '/Height:/ {print $2}' <<<"$info")
  [ -n "$ww" ] && [ -n "$wh" ]
}

# The size the app last said it draws at.
read_drawn() {
  drawn=$(grep -o 'window: drawing [0-9]*x[0-9]*' "$dir/log" 2>/dev/null | tail -n 1 | awk '{print $3}')
}

# Polls until the condition (a shell expression over wx wy ww wh drawn) holds for the window,
# or the deadline passes; the values last read stay for the checks.
wait_for() {
  local until=$((SECONDS + deadline_s))
  while :; do
    if read_window; then
      read_drawn
      if [ "$drawn" = "${ww}x${wh}" ] && eval "$1"; then return 0; fi
    fi
    if ! kill -0 "$app_pid" 2>/dev/null; then
      fail "the app ended early; its log:"
      sed 's/^/  /' "$dir/log" | tail -n 20
      return 1
    fi
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.2
  done
}

check_identity() {
  local class
  class=$(DISPLAY=$display xprop -id "$win" -notype WM_CLASS 2>/dev/null)
  [ "$class" = "WM_CLASS = \"$wmclass\", \"$wmclass\"" ] || fail "the window's class is '$class', the desktop entry's StartupWMClass '$wmclass'"
  # The icon as numbers: width, height, then one 0xAARRGGBB word a pixel.
  local icon
  icon=$(DISPLAY=$display xprop -id "$win" -notype -f _NET_WM_ICON 32c _NET_WM_ICON 2>/dev/null | sed 's/^_NET_WM_ICON = //')
  read -r -a words <<<"$(tr -d ',' <<<"$icon")"
  local iw=${words[0]:-0} ih=${words[1]:-0}
  if [[ ! "$iw" =~ ^[0-9]+$ ]] || [ "$iw" -lt 16 ] || [ "$iw" != "$ih" ] || [ "${#words[@]}" -ne $((2 + iw * ih)) ]; then
    fail "no square icon of 16 px or more in _NET_WM_ICON: ${icon:0:80}"
    return
  fi
  local opaque=0 i
  for ((i = 2; i < ${#words[@]}; i++)); do
    [ $((words[i] >> 24)) -lt 255 ] || opaque=$((opaque + 1))
  done
  local centre=${words[$((2 + (ih / 2) * iw + iw / 2))]}
  [ $((centre >> 24)) -eq 255 ] || fail "the icon's centre is not opaque: $(printf '%08x' "$centre")"
  [ "$opaque" -gt $((iw * ih / 2)) ] || fail "the icon is mostly empty: $opaque of $((iw * ih)) pixels opaque"
}

summary() {
  echo "[$case_name] window ${ww:-?}x${wh:-?}+${wx:-?}+${wy:-?}, drawn ${drawn:-?}"
}

# 1. A laptop screen with room for the design size: the window has it, and draws it.
case_name=windowed_1280x800
start_screen 1280 800
start_app --windowed
if wait_for '[ "$ww" -eq 1024 ] && [ "$wh" -eq 768 ]'; then
  if [ $((wx + ww)) -gt 1280 ] || [ $((wy + wh)) -gt 800 ] || [ "$wx" -lt 0 ] || [ "$wy" -lt 0 ]; then
    fail "the window lies outside the screen"
  fi
  check_identity
else
  fail "want a 1024x768 window drawn at its size"
fi
summary
stop_app

# 2. Full screen at the first start, with nobody to honour the request: the window covers the
# screen and the app draws for it.
case_name=fullscreen_1280x800
start_app
wait_for '[ "$wx" -eq 0 ] && [ "$wy" -eq 0 ] && [ "$ww" -eq 1280 ] && [ "$wh" -eq 800 ]' ||
  fail "want the window over the whole 1280x800 screen, drawn at that size"
grep -q 'full screen)' "$dir/log" || fail "the app did not open full screen"
summary
stop_app

# 3. A 1366 x 768 screen with a 40 px panel at the bottom: the window shrinks, in proportion, to
# the 728 px left; then a window manager's frame (30 px title bar, 2 px borders) is announced and
# the window shrinks again so frame and all fit.
case_name=windowed_1366x768_panel
start_screen 1366 768
DISPLAY=$display xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, 1366, 728"
start_app --windowed
fits='[ "$wx" -ge 0 ] && [ "$wy" -ge 0 ] && [ $((wx + ww)) -le 1366 ] && [ $((wy + wh)) -le 728 ]'
proportional='[ $((ww * 3 - wh * 4)) -le 4 ] && [ $((wh * 4 - ww * 3)) -le 4 ]'
if wait_for "$fits && $proportional && [ \"\$wh\" -eq 728 ]"; then
  check_identity
  DISPLAY=$display xprop -id "$win" -f _NET_FRAME_EXTENTS 32c -set _NET_FRAME_EXTENTS "2, 2, 30, 2"
  # Without a window manager the frame is not drawn: the window's position is where the frame's
  # corner would be, and the frame's height must fit in the usable area too.
  wait_for "$fits && $proportional && [ \$((wy + 30 + wh + 2)) -le 728 ] && [ \"\$wh\" -ge 695 ]" ||
    fail "want the window and its 32 px of frame within the 728 px left, in proportion"
else
  fail "want a 4:3 window of 728 px height within the usable 1366x728"
fi
summary
stop_app

# 4. Full screen on that screen: the whole screen, panel or not.
case_name=fullscreen_1366x768
start_app --fullscreen
wait_for '[ "$wx" -eq 0 ] && [ "$wy" -eq 0 ] && [ "$ww" -eq 1366 ] && [ "$wh" -eq 768 ]' ||
  fail "want the window over the whole 1366x768 screen, drawn at that size"
check_identity
summary
stop_app

[ "$failed" -eq 0 ] && echo "window checks passed"
exit "$failed"
