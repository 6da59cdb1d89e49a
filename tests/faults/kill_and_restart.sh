#!/usr/bin/env bash
# Kills the game at random moments of play and checks that it starts again on what it left:
#   kill_and_restart.sh BUILD_DIR [RUNS] [SEED]      kills at random moments
#   kill_and_restart.sh BUILD_DIR every-write        kills at each settings write and scene save
# PLAY (default play.run) names the play; SETUP, PAID_BY_CASH, ITEMS_AT_START and BOXES go with
# it (see lib.sh and judge.py): stock.run places, puts back and throws away.
# Each round plays the play headless (fed line by line, see lib.sh) in a fresh data folder that
# the setup has prepared, kills it with SIGKILL after a random delay (0.05 s up to the length of
# an uninterrupted run), looks at the data folder the kill left, then starts the game again on it
# with check.run. A round passes when the game starts (exit 0) without logging a damaged settings
# store or an unreadable scene save, the settings file passes SQLite's integrity check, the scene
# save is absent or whole JSON, the cash is a finite number >= 0, each shelf's count lies in
# 0..capacity, every paid box is in the store once a kept order has had time to arrive (none
# lost, none doubled) and the items on the shelves, in the boxes and carried by customers are
# what the player had (judge.py).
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
play_file=$here/${PLAY:-play.run}
# shellcheck source=lib.sh
. "$here/lib.sh"

# How long an uninterrupted run lasts, and what it leaves (the play itself must pass).
t0=$(date +%s.%N)
play "$work/whole" "$work/whole.out" "$work/whole.log" "$play_file"
wait "$feed_pid" 2>/dev/null
if ! wait "$game_pid"; then
    echo "the uninterrupted play fails:"; cat "$work/whole.out" "$work/whole.log"; exit 1
fi
length=$(awk -v a="$t0" -v b="$(date +%s.%N)" 'BEGIN { d = b - a; print (d > 0.06 ? d : 0.06) }')
if [ "$mode" = random ]; then
    echo "kill_and_restart: $(basename "$play_file"), seed $seed, $runs rounds, a whole run takes ${length}s"
else
    echo "kill_and_restart: $(basename "$play_file"), a stop at every write (a whole run takes ${length}s)"
fi
RANDOM=$seed

failed=0
if [ "$mode" = every-write ]; then
    # Stops the play at each settings write and on each side of each scene save's rename, in turn.
    rounds=0
    stopped() { # stopped POINT N TIMES DATADIR EXIT_STATUS
        local how="killed"
        # Writes waiting next to each other are written together, so under load a run may
        # reach a point fewer times than the counted one: the point is not reached.
        [ "$5" -eq 0 ] && how="ended first: the point came fewer than $2 times"
        [ "$5" -eq 0 ] || [ "$5" -eq 137 ] || how="exit $5"
        judge "$1 $2 of $3" "$4" "$how"
        if [ "$5" -ne 0 ] && [ "$5" -ne 137 ]; then
            failed=$((failed + 1))
            # A sanitizer's report or an abort message if there is one, else the log's end.
            echo "  the play's log:"
            if grep -qE "ERROR: |runtime error|terminate called|Assertion" "$4.log"; then
                grep -m 1 -A 60 -E "ERROR: |runtime error|terminate called|Assertion" \
                    "$4.log" | sed 's/^/    /'
            else
                tail -n 40 "$4.log" | sed 's/^/    /'
            fi
        fi
        rounds=$((rounds + 1))
    }
    at_every_point "$play_file"
    [ ${#points[@]} -eq 3 ] || { echo "the play reaches no fail points:"; cat "$work/counted.log"; exit 1; }
    runs=$rounds
else
    for ((i = 1; i <= runs; i++)); do
        data=$work/data$i
        delay=$(awk -v r="$RANDOM" -v l="$length" 'BEGIN { printf "%.3f", 0.05 + (l - 0.05) * r / 32767 }')
        play "$data" "$work/play$i.out" "$work/play$i.log" "$play_file"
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
