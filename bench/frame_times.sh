#!/usr/bin/env bash
# Frame times of the whole app as a user runs it (every frame drawn, --stats), one process at a time
# on one core: for each game at 1024x768 and 1920x1080, the longest whole frame from the tap on its
# building to 8 s later (the robot's walk, the door, the host's screen, the game's first frames), and
# the median and p99 whole frame of 20 s of play; the map's for 20 s after it settles. Medians over
# RUNS runs, sizes and games alternating run by run.
#   bench/frame_times.sh [KELVANTO] [RUNS] [CPU]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
app=${1:-$here/../build/src/app/kelvanto}
runs=${2:-3}
cpu=${3:-0}
[ -x "$app" ] || { echo "no app at $app" >&2; exit 1; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for g in 1 2 3 4 5 6 7; do
    printf 'wait 8s\nexpect screen UIMap1\nframes mark\ntap **/c%s\nwait 8s\nexpect screen UIGame\n' "$g" >"$work/open$g.kvs"
    printf 'wait 8s\nexpect screen UIMap1\ntap **/c%s\nwait 8s\nexpect screen UIGame\ntap **/start_btn\nwait 3s\nframes mark\nwait 20s\n' \
        "$g" >"$work/play$g.kvs"
done
printf 'wait 8s\nexpect screen UIMap1\nframes mark\nwait 20s\n' >"$work/playmap.kvs"

for r in $(seq 1 "$runs"); do
    for s in 1024x768 1920x1080; do
        for name in playmap open1 play1 open2 play2 open3 play3 open4 play4 open5 play5 open6 play6 open7 play7; do
            d=$(mktemp -d "$work/run.XXXX")
            if taskset -c "$cpu" "$app" --headless --draw-every-frame --stats --screen "$s" --storage "$d" --documents "$d" \
                --script "$work/$name.kvs" >"$d/out" 2>&1; then
                sed -n "s/^since the frame mark ([0-9]* frames): whole frame median \([0-9.]*\), p99 \([0-9.]*\), max \([0-9.]*\).*/$name $s \1 \2 \3/p" \
                    "$d/out" >>"$work/results"
            else
                echo "FAILED: $name $s (run $r)" >&2
                tail -5 "$d/out" >&2
            fi
            rm -rf "$d"
        done
    done
done

python3 - "$work/results" <<'PY'
import collections, statistics, sys
rows = collections.defaultdict(list)
for line in open(sys.argv[1]):
    name, screen, med, p99, mx = line.split()
    rows[(name, screen)].append((float(med), float(p99), float(mx)))
def m(name, screen, i):
    v = [r[i] for r in rows.get((name, screen), [])]
    return statistics.median(v) if v else float('nan')
print('| | tap to game, longest (ms) 1024 / 1080p | play median (ms) 1024 / 1080p | 1080p / 1024 | play p99 (ms) 1024 / 1080p |')
print('|---|---|---|---|---|')
for g in ['map', '1', '2', '3', '4', '5', '6', '7']:
    play = 'playmap' if g == 'map' else 'play' + g
    a, b = m(play, '1024x768', 0), m(play, '1920x1080', 0)
    open_ = '-' if g == 'map' else '%.1f / %.1f' % (m('open' + g, '1024x768', 2), m('open' + g, '1920x1080', 2))
    print('| %s | %s | %.3f / %.3f | %.1f | %.3f / %.3f |' % (
        'map' if g == 'map' else 'game ' + g, open_, a, b, b / a if a else float('nan'),
        m(play, '1024x768', 1), m(play, '1920x1080', 1)))
PY
