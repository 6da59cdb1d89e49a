#!/usr/bin/env bash
# Kills the game at random moments of play and checks that it starts again on what it left:
#   kill_and_restart.sh BUILD_DIR [RUNS] [SEED]      kills at random moments
#   kill_and_restart.sh BUILD_DIR every-write        kills at each settings write and scene save
# Each round plays play.run headless (fed line by line, see feed) in a fresh data folder that
# setup.run has prepared, kills it with SIGKILL after a
# random delay (0.05 s up to the length of an uninterrupted run), looks at the data folder the
# kill left, then starts the game again on it with check.run. A round passes when the game
# starts (exit 0) without logging a damaged settings store or an unreadable scene save, the
# settings file passes SQLite's integrity check, the scene save is absent or whole JSON, the cash
# is a finite number >= 0, each shelf's count lies in 0..capacity, and every paid box is in the
# store once a kept order has had time to arrive (none lost, none doubled).
# The delays come from SEED (printed; pass it back to repeat a failing set of rounds).
# In the every-write mode the game stops itself (SG_FAILPOINT, see src/platform/sys/FailPoint.h)
# at the N-th settings write, and on each side of the N-th scene save's rename, for every N the
# play reaches: every moment at which the data folder changes is tried once.
set -uo pipefail
build=${1:?usage: kill_and_restart.sh BUILD_DIR [RUNS] [SEED]}
runs=${2:-24}
mode=random
if [ "$runs" = every-write ]; then mode=every-write; runs=0; fi
seed=${3:-${SG_KILL_SEED:-20261223}}
here=$(cd "$(dirname "$0")" && pwd)
game=$build/storegame
[ -x "$game" ] || { echo "no game at $game"; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

prepare() { # prepare DATADIR: a game after its tutorial, written by a run in the menu
    "$game" --headless --data-dir "$1" --seed 3 --scene MainMenu --script "$here/setup.run" \
        >/dev/null 2>"$1.setup.log" || { echo "the setup run fails:"; cat "$1.setup.log"; exit 1; }
}
start() { # start DATADIR SCRIPT: one headless run in the gameplay scene
    "$game" --headless --data-dir "$1" --seed 3 --scene GamePlay_Manager --script "$2"
}
# Headless frames run far faster than real time, so the play is fed a line at a time with a
# short pause between lines: the random kill then lands anywhere in it, not only in its tail.
feed() { # feed SCRIPT
    local line
    while IFS= read -r line; do
        printf '%s\n' "$line" || return
        sleep 0.012
    done <"$1"
}
play() { # play DATADIR: starts the paced play in the background; sets game_pid and feed_pid
    prepare "$1"
    rm -f "$work/pipe" && mkfifo "$work/pipe"
    "$game" --headless --data-dir "$1" --seed 3 --scene GamePlay_Manager --script - \
        <"$work/pipe" >"$2" 2>"$3" &
    game_pid=$!
    feed "$here/play.run" >"$work/pipe" &
    feed_pid=$!
}

# How long an uninterrupted run lasts, and what it leaves (the play itself must pass).
t0=$(date +%s.%N)
play "$work/whole" "$work/whole.out" "$work/whole.log"
wait "$feed_pid" 2>/dev/null
if ! wait "$game_pid"; then
    echo "the uninterrupted play fails:"; cat "$work/whole.out" "$work/whole.log"; exit 1
fi
length=$(awk -v a="$t0" -v b="$(date +%s.%N)" 'BEGIN { d = b - a; print (d > 0.06 ? d : 0.06) }')
if [ "$mode" = random ]; then
    echo "kill_and_restart: seed $seed, $runs rounds, a whole run takes ${length}s"
else
    echo "kill_and_restart: a stop at every write of the play (a whole run takes ${length}s)"
fi
RANDOM=$seed

# What the data folder holds, read from a copy (SQLite replays the journal into the copy only).
inspect() { # inspect DATADIR: prints "cash paid" or a line starting with FAIL
    python3 - "$1" <<'PY'
import json, math, os, shutil, sqlite3, struct, sys, tempfile
data = sys.argv[1]
copy = tempfile.mkdtemp()
for f in os.listdir(data):
    if f.startswith("settings.db"):
        shutil.copy(os.path.join(data, f), copy)
fails = []
keys = {}
db_file = os.path.join(copy, "settings.db")
if os.path.exists(db_file):
    try:
        con = sqlite3.connect(db_file)
        check = con.execute("pragma integrity_check").fetchone()[0]
        if check != "ok":
            fails.append("settings.db integrity: " + check)
        for k, t, v in con.execute("select key, type, value from settings"):
            k = k.decode() if isinstance(k, bytes) else k
            if t == 2:  # float, kept as its 32 bits
                v = struct.unpack("<f", struct.pack("<I", int(v) & 0xFFFFFFFF))[0]
            keys[k] = v.decode() if isinstance(v, bytes) else v
    except sqlite3.Error as e:
        fails.append("settings.db does not open: " + str(e))
shutil.rmtree(copy)
save = os.path.join(data, "GamePlay_Manager.json")
if os.path.exists(save):
    try:
        json.load(open(save))
    except ValueError as e:
        fails.append("scene save is not whole JSON: " + str(e))
cash = keys.get("Totalcash", 0.0)
if not isinstance(cash, float) or not math.isfinite(cash) or cash < 0:
    fails.append("Totalcash is " + repr(cash))
# The shelves' counts, for the shell to hold against each shelf's capacity.
with open(os.path.join(data, "..", os.path.basename(data) + ".counts"), "w") as out:
    for k, v in keys.items():
        if k.endswith("Shelf_Count"):
            out.write("%s %s\n" % (k, v))
# The play starts with 150 and spends 20, then 100: what is left tells how many boxes were paid.
paid = -1
if keys.get("guideplayer") == 1 and "Totalcash" in keys:
    paid = {150.0: 0, 130.0: 1, 30.0: 2}.get(round(cash, 2), -2)
    if paid == -2:
        fails.append("Totalcash %g is no amount the play can leave" % cash)
print("FAIL " + "; ".join(fails) if fails else "%g %d %s" % (cash, paid, keys.get("orderOnWay_boxes", "")))
PY
}

# Starts the game again on what a stopped run left in DATADIR and records what does not hold.
judge() { # judge LABEL DATADIR HOW
    local label=$1 data=$2 how=$3 left cash paid kept rc s key cap count boxes
    local problems=()
    if ! left=$(inspect "$data" 2>&1); then
        problems+=("the data folder could not be looked at: $(tail -n 1 <<<"$left")")
        left="FAIL"
    fi
    [[ $left == FAIL?* ]] && problems+=("${left#FAIL }")
    read -r cash paid kept <<<"$left"
    start "$data" "$here/check.run" >"$data.check.out" 2>"$data.check.log"
    rc=$?
    [ $rc -eq 0 ] || problems+=("the restart exits with $rc: $(tail -n 3 "$data.check.out" | tr '\n' ' ')")
    if grep -E "damaged|cannot be read" "$data.check.log" >/dev/null; then
        problems+=("restart log: $(grep -E "damaged|cannot be read" "$data.check.log" | head -n 2 | tr '\n' ' ')")
    fi
    local out
    mapfile -t out <"$data.check.out"
    if [ $rc -eq 0 ] && [[ $left != FAIL* ]]; then
        # out: guideplayer, cash, kept order, 4 x (shelf key, capacity), boxes, kept order after
        for s in 0 1 2 3; do
            key=${out[$((3 + 2 * s))]} cap=${out[$((4 + 2 * s))]}
            count=$(awk -v k="$key" '$1 == k { print $2 }' "$data.counts")
            if ! [[ $count =~ ^-?[0-9]+$ ]]; then
                [ -z "$count" ] || problems+=("$key holds '$count'")
            elif [ "$count" -lt 0 ] || [ "$count" -gt "$cap" ]; then
                problems+=("$key holds $count, the shelf takes 0..$cap")
            fi
        done
        if [ -n "${out[1]}" ] && ! awk -v c="${out[1]}" 'BEGIN { exit !(c ~ /^[0-9.]+$/ && c + 0 >= 0) }'; then
            problems+=("the restarted game reads Totalcash '${out[1]}'")
        fi
        boxes=${out[11]}
        if [ "$paid" -ge 0 ] && [ "$boxes" != "$paid" ]; then
            problems+=("$paid box(es) paid (cash $cash, kept order '$kept'), $boxes in the store after the restart")
        fi
    fi
    if [ ${#problems[@]} -gt 0 ]; then
        failed=$((failed + 1))
        echo "$label ($how): FAILED"
        printf '  %s\n' "${problems[@]}"
    else
        echo "$label ($how): ok (cash $cash, paid $paid)"
    fi
}

failed=0
if [ "$mode" = every-write ]; then
    # Stops the play at each settings write and on each side of each scene save's rename, in turn.
    prepare "$work/counted"
    SG_FAILPOINT=count start "$work/counted" "$here/play.run" >/dev/null 2>"$work/counted.log"
    mapfile -t points < <(awk '$1 == "failpoint" { print $2, $4 }' "$work/counted.log")
    [ ${#points[@]} -eq 3 ] || { echo "the play reaches no fail points:"; cat "$work/counted.log"; exit 1; }
    rounds=0
    for entry in "${points[@]}"; do
        read -r point times <<<"$entry"
        for ((n = 1; n <= times; n++)); do
            data=$work/$point-$n
            prepare "$data"
            SG_FAILPOINT="$point:$n" start "$data" "$here/play.run" >/dev/null 2>"$data.log"
            rc=$?
            how="killed"
            # A save asked for while the last one is still being written replaces it, so under
            # load a run may rename fewer times than the counted one: the point is not reached.
            [ $rc -eq 0 ] && how="ended first: the point came fewer than $n times"
            [ $rc -eq 0 ] || [ $rc -eq 137 ] || how="exit $rc"
            judge "$point $n of $times" "$data" "$how"
            if [ $rc -ne 0 ] && [ $rc -ne 137 ]; then
                failed=$((failed + 1))
                # A sanitizer's report or an abort message if there is one, else the log's end.
                echo "  the play's log:"
                if grep -qE "ERROR: |runtime error|terminate called|Assertion" "$data.log"; then
                    grep -m 1 -A 60 -E "ERROR: |runtime error|terminate called|Assertion" \
                        "$data.log" | sed 's/^/    /'
                else
                    tail -n 40 "$data.log" | sed 's/^/    /'
                fi
            fi
            rounds=$((rounds + 1))
            rm -rf "$data" "$data".*
        done
    done
    runs=$rounds
else
    for ((i = 1; i <= runs; i++)); do
        data=$work/data$i
        delay=$(awk -v r="$RANDOM" -v l="$length" 'BEGIN { printf "%.3f", 0.05 + (l - 0.05) * r / 32767 }')
        play "$data" "$work/play$i.out" "$work/play$i.log"
        sleep "$delay"
        if kill -KILL "$game_pid" 2>/dev/null; then how="killed"; else how="ended first"; fi
        wait "$game_pid" 2>/dev/null
        kill "$feed_pid" 2>/dev/null
        wait "$feed_pid" 2>/dev/null
        judge "round $i (seed $seed, delay ${delay}s)" "$data" "$how"
    done
fi
if [ $failed -gt 0 ]; then
    echo "kill_and_restart: $failed of $runs rounds inconsistent ($mode, seed $seed)"
    exit 1
fi
echo "kill_and_restart: all $runs rounds consistent ($mode, seed $seed)"
