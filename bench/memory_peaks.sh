#!/usr/bin/env bash
# Peak resident memory of the whole app as a user runs it (every frame drawn), read by GNU time -v:
# one drawn round of each game from the map, at 1024x768 and 1920x1080, and one session through all
# seven games and back to the map (tests/app/seven_games.kvs) at 1024x768. Medians over RUNS runs,
# the sizes and games alternating run by run.
#   bench/memory_peaks.sh [KELVANTO] [RUNS] [JOBS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
app=${1:-$here/../build/src/app/kelvanto}
runs=${2:-3}
jobs=${3:-4}
[ -x /usr/bin/time ] || { echo "needs GNU time (/usr/bin/time)" >&2; exit 1; }
[ -x "$app" ] || { echo "no app at $app" >&2; exit 1; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A round: the map settles, the building's door, the game's cover, start, 90 s of play (every game's
# round is over by then and its end scene shown).
for g in 1 2 3 4 5 6 7; do
    printf 'wait 8s\nexpect screen UIMap1\ntap **/c%s\nwait 8s\nexpect screen UIGame\ntap **/start_btn\nwait 90s\n' "$g" >"$work/round$g.kvs"
done
cp "$here/../tests/app/seven_games.kvs" "$work/session.kvs"

# One job a line: run, script, screen.
: >"$work/jobs"
for r in $(seq 1 "$runs"); do
    for s in 1024x768 1920x1080; do
        for g in 1 2 3 4 5 6 7; do echo "$r round$g $s" >>"$work/jobs"; done
    done
    echo "$r session 1024x768" >>"$work/jobs"
done

one() {
    local r=$1 name=$2 screen=$3 d
    d=$(mktemp -d "$work/run.XXXX")
    if /usr/bin/time -v "$app" --headless --draw-every-frame --stats --screen "$screen" --storage "$d" --documents "$d" \
        --script "$work/$name.kvs" >"$d/out" 2>&1; then
        kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$d/out")
        game=$(sed -n 's/.*map: game [0-9]* requested (\(.*\))/\1/p' "$d/out" | head -1)
        echo "$name $screen $kb $game" >>"$work/results"
    else
        echo "FAILED: $name $screen (run $r)" >&2
        cat "$d/out" >&2
    fi
    rm -rf "$d"
}
export -f one
export app work
xargs -P "$jobs" -L 1 bash -c 'one "$@"' _ <"$work/jobs"

python3 - "$work/results" <<'EOF'
import collections, statistics, sys
peaks = collections.defaultdict(list)
names = {}
for line in open(sys.argv[1]):
    name, screen, kb, *game = line.split()
    peaks[(name, screen)].append(int(kb) / 1024)
    if game: names[name] = ' '.join(game)
def cell(name, screen):
    v = peaks.get((name, screen))
    return f"{statistics.median(v):6.1f} ({min(v):.1f}-{max(v):.1f})" if v else "  -"
print("peak resident MB, median (range) over runs")
print(f"{'case':<24} {'1024x768':>20} {'1920x1080':>20}")
for g in range(1, 8):
    n = f"round{g}"
    print(f"{n + ' ' + names.get(n, ''):<24} {cell(n, '1024x768'):>20} {cell(n, '1920x1080'):>20}")
print(f"{'seven games session':<24} {cell('session', '1024x768'):>20}")
EOF
