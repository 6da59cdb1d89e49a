# Shared by the fault tests (sourced): one headless run of the game on a data folder, a paced
# play the test can stop anywhere, and the judgement of what a stopped or disturbed run left.
# The caller sets: game (the storegame binary), here (this folder), work (a scratch folder),
# and may set SETUP (setup script, default setup.run), PAID_BY_CASH (judge.py inspect),
# ITEMS_AT_START and BOXES (judge.py check).
SETUP=${SETUP:-setup.run}
PAID_BY_CASH=${PAID_BY_CASH:-150:0,130:1,30:2}
ITEMS_AT_START=${ITEMS_AT_START:-6}
BOXES=${BOXES:-boxes}

prepare() { # prepare DATADIR: a game after its tutorial, written by a run in the menu
    "$game" --headless --data-dir "$1" --seed 3 --scene MainMenu --script "$here/$SETUP" \
        >/dev/null 2>"$1.setup.log" || { echo "the setup run fails:"; cat "$1.setup.log"; exit 1; }
}
start() { # start DATADIR SCRIPT [OPTION...]: one headless run in the gameplay scene
    local data=$1 script=$2
    shift 2
    "$game" --headless --data-dir "$data" --seed "${SEED:-3}" --scene GamePlay_Manager --script "$script" "$@"
}
# Headless frames run far faster than real time, so a play is fed a line at a time with a
# short pause between lines: a stop then lands anywhere in it, not only in its tail.
feed() { # feed SCRIPT
    local line
    while IFS= read -r line; do
        printf '%s\n' "$line" || return
        sleep 0.012
    done <"$1"
}
play() { # play DATADIR OUT LOG SCRIPT [OPTION...]: the paced play in the background; sets game_pid, feed_pid
    local data=$1 out=$2 log=$3 script=$4
    shift 4
    prepare "$data"
    rm -f "$work/pipe" && mkfifo "$work/pipe"
    "$game" --headless --data-dir "$data" --seed 3 --scene GamePlay_Manager --script - "$@" \
        <"$work/pipe" >"$out" 2>"$log" &
    game_pid=$!
    feed "$script" >"$work/pipe" &
    feed_pid=$!
}

# Starts the game again on what a stopped run left in DATADIR; prints "LABEL (HOW): ok ..." or
# "LABEL (HOW): FAILED" and the problems, and counts failures in `failed`.
judge() { # judge LABEL DATADIR HOW
    local label=$1 data=$2 how=$3 left cash paid items kept rc verdict=""
    local problems=()
    if ! left=$(python3 "$here/judge.py" inspect "$data" "$PAID_BY_CASH" 2>&1); then
        problems+=("the data folder could not be looked at: $(tail -n 1 <<<"$left")")
        left="FAIL"
    fi
    [[ $left == FAIL?* ]] && problems+=("${left#FAIL }")
    read -r cash paid items kept <<<"$left"
    start "$data" "$here/check.run" >"$data.check.out" 2>"$data.check.log"
    rc=$?
    [ $rc -eq 0 ] || problems+=("the restart exits with $rc: $(grep -v '^\[' "$data.check.out" | tail -n 3 | tr '\n' ' ')")
    if grep -E "damaged|cannot be read|runtime error|ERROR: " "$data.check.log" >/dev/null; then
        problems+=("restart log: $(grep -E "damaged|cannot be read|runtime error|ERROR: " "$data.check.log" | head -n 2 | tr '\n' ' ')")
    fi
    if [ $rc -eq 0 ] && [[ $left != FAIL* ]]; then
        verdict=$(python3 "$here/judge.py" check "$data.check.out" "$paid" "$ITEMS_AT_START" "$BOXES" "$items" 2>&1)
        [[ $verdict == ok* ]] || problems+=("${verdict#FAIL }")
    fi
    if [ ${#problems[@]} -gt 0 ]; then
        failed=$((failed + 1))
        echo "$label ($how): FAILED"
        printf '  %s\n' "${problems[@]}"
    else
        echo "$label ($how): ok (cash $cash, paid $paid, ${verdict#ok })"
    fi
}

# Plays SCRIPT once counting the fail points it reaches (src/platform/sys/FailPoint.h), then
# again in a fresh folder for every point and every N it reached, stopped there, and calls
# `stopped POINT N TIMES DATADIR EXIT_STATUS` after each; `points` holds the points counted.
at_every_point() { # at_every_point SCRIPT
    local script=$1 entry point times n data rc
    prepare "$work/counted"
    SG_FAILPOINT=count start "$work/counted" "$script" >"$work/counted.out" 2>"$work/counted.log"
    mapfile -t points < <(awk '$1 == "failpoint" { print $2, $4 }' "$work/counted.log")
    for entry in "${points[@]}"; do
        read -r point times <<<"$entry"
        for ((n = 1; n <= times; n++)); do
            data=$work/$point-$n
            prepare "$data"
            SG_FAILPOINT="$point:$n" start "$data" "$script" >/dev/null 2>"$data.log"
            rc=$?
            stopped "$point" "$n" "$times" "$data" "$rc"
            rm -rf "$data" "$data".*
        done
    done
}
