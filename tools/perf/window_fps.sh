#!/usr/bin/env bash
# Frame times of the busy store in a real window under Xvfb (Mesa's software renderer), each run
# in a fresh data folder, with the game's peak memory.
#   tools/perf/window_fps.sh [BUILD_DIR] [CPUS] [GAME OPTIONS...]
#   e.g. tools/perf/window_fps.sh build/release 0,1 --lighting vertex --render-scale 1
# CPUS (a taskset list) holds the game, not the X server, to those cores; "all" (the default)
# leaves it free. Prints the game's frame report, the draws and triangles per frame, its peak
# resident memory and the load.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
cpus=${2:-all}
shift $(($# < 2 ? $# : 2))
script=tools/perf/busy_store.scn
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
pin=()
[ "$cpus" != all ] && pin=(taskset -c "$cpus")
export SDL_AUDIODRIVER=dummy SG_RENDER_STATS=1
read -r -a args <<<"$(head -n 1 "$script" | sed 's/^# args://')"
echo "load before: $(uptime | sed 's/.*load average: //')"
xvfb-run -a -s "-screen 0 1280x720x24" "${pin[@]}" /usr/bin/time -v "$build/storegame" \
    --data-dir "$data" --fps-report --script "$script" "${args[@]}" "$@" >"$data/out.txt" \
    2>"$data/log.txt" || { echo "run failed; log:"; tail -n 20 "$data/log.txt"; exit 1; }
grep -E "frame report|cold start|render stats|render scale" "$data/log.txt"
grep -E "Maximum resident set size" "$data/log.txt" | sed 's/^[[:space:]]*//'
echo "customers: $(head -n 1 "$data/out.txt")"
echo "load after: $(uptime | sed 's/.*load average: //')"
