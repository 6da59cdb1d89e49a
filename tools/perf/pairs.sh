#!/usr/bin/env bash
# Two builds of the game compared in a window under Xvfb, run one after the other in pairs (the
# machine's speed moves by a third between minutes, so only runs side by side compare): each run
# is the busy store (tools/perf/busy_store.scn, shortened) in a fresh data folder, the game held
# to the given cores. Prints each run's median frame, 99th percentile and CPU time per frame, and
# the median of the pairs' ratios (B / A).
#   tools/perf/pairs.sh BUILD_A BUILD_B [PAIRS] [SECONDS] [CPUS]
#   e.g. tools/perf/pairs.sh /tmp/before/build/release build/release 8 10 0,1
set -euo pipefail
cd "$(dirname "$0")/../.."
[ $# -ge 2 ] || { sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
a=$1 b=$2 pairs=${3:-6} seconds=${4:-10} cpus=${5:-0,1}
for build in "$a" "$b"; do
    [ -x "$build/storegame" ] || { echo "no game at $build/storegame" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The busy store, timed for SECONDS (half before the customer count, half after), no screenshots.
half=$(((seconds + 1) / 2))
sed -e "s/^wait 30$/wait $half/" -e '/^screenshot /d' tools/perf/busy_store.scn >"$work/run.scn"
read -r -a args <<<"$(head -n 1 tools/perf/busy_store.scn | sed 's/^# args://')"

run() {  # BUILD -> "median p99 cpu_ms_per_frame"
    local data="$work/data" out="$work/err"
    rm -rf "$data" && mkdir "$data"
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" taskset -c "$cpus" \
        /usr/bin/time -f "CPU %U %S" "$1/storegame" --data-dir "$data" --fps-report \
        --script "$work/run.scn" "${args[@]}" >/dev/null 2>"$out" || {
        echo "run of $1 failed:" >&2
        tail -n 5 "$out" >&2
        exit 1
    }
    python3 - "$out" <<'PY'
import re, sys
t = open(sys.argv[1]).read()
m = re.search(r"frame report \(window\): (\d+) frames, mean [\d.]+ ms, median ([\d.]+) ms, "
              r"p95 [\d.]+ ms, p99 ([\d.]+) ms", t)
c = re.search(r"CPU ([\d.]+) ([\d.]+)", t)
if not m or not c:
    sys.exit("no frame report in the run's log")
frames = int(m.group(1))
print(m.group(2), m.group(3), "%.2f" % ((float(c.group(1)) + float(c.group(2))) * 1000 / frames))
PY
}

echo "A: $a"
echo "B: $b"
echo "load before: $(uptime | sed 's/.*load average: //')"
results=()
for ((i = 1; i <= pairs; i++)); do
    ra=$(run "$a")
    rb=$(run "$b")
    printf 'pair %d  A median %s p99 %s cpu/frame %s ms  |  B median %s p99 %s cpu/frame %s ms\n' \
        "$i" $ra $rb
    results+=("$ra $rb")
done
printf '%s\n' "${results[@]}" | python3 -c '
import statistics, sys
rows = [list(map(float, l.split())) for l in sys.stdin if l.strip()]
for name, k in (("median frame", 0), ("p99", 1), ("CPU per frame", 2)):
    ratios = [r[3 + k] / r[k] for r in rows]
    print("%-14s A %6.2f ms  B %6.2f ms  B/A median %.3f (%.3f-%.3f)" % (
        name, statistics.median(r[k] for r in rows), statistics.median(r[3 + k] for r in rows),
        statistics.median(ratios), min(ratios), max(ratios)))
'
echo "load after: $(uptime | sed 's/.*load average: //')"
