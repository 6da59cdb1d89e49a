#!/usr/bin/env bash
# What a player's machine does to the game's saved progress, one case at a time, each ending
# with the kill test's invariants (lib.sh judge: the game starts again on what the run left,
# whole files, nothing paid lost or doubled, the stock whole):
#   storage_faults.sh BUILD_DIR CASE
#     save-fails     every scene save fails (a fail point) while settings writes work
#     second-copy    a second copy of the game on the same data folder while the first plays
#     sale-stops     a stop at every write of a sale that makes a level
#     full-disk      the data folder on a small tmpfs with under 32 KB free, then space again
#     read-only      the data folder on a tmpfs mounted read-only
#     held-lock      another program holds the settings file's write lock during the play
#     bad-saves      a scene save nested 60,000 deep, and one asking for 2,000 boxes
#     stored-values  stored values outside their meaning (no number, the last level, ...)
#     https          short runs against an https configuration server (self-signed) that
#                    holds its answer, so that each run ends with its fetch on the way
# full-disk and read-only mount a tmpfs: they need root (CI runs as root) and fail with a clear
# message where mounting is not possible.
set -uo pipefail
build=${1:?usage: storage_faults.sh BUILD_DIR CASE}
case_name=${2:?usage: storage_faults.sh BUILD_DIR CASE}
here=$(cd "$(dirname "$0")" && pwd)
game=$build/storegame
[ -x "$game" ] || { echo "no game at $game"; exit 2; }
work=$(mktemp -d)
mounted=""
server_pid=""
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
    [ -n "$mounted" ] && umount "$mounted" 2>/dev/null
    # KEEP_WORK=1 keeps the scratch folder (logs, data folders) to look at.
    if [ -n "${KEEP_WORK:-}" ]; then echo "work kept in $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
# shellcheck source=lib.sh
. "$here/lib.sh"
failed=0

fail() { # fail MESSAGE...: a problem outside the judge
    failed=$((failed + 1))
    echo "  FAILED: $*"
}
expect_in() { # expect_in FILE TEXT WHAT
    grep -qF -- "$2" "$1" || fail "$3 (no \"$2\" in $(basename "$1"))"
}
no_sanitizer_report() { # no_sanitizer_report LOG
    if grep -qE "ERROR: |runtime error|LeakSanitizer" "$1"; then
        fail "a sanitizer report: $(grep -m 1 -E "ERROR: |runtime error|LeakSanitizer" "$1")"
    fi
}
# A play without its last line (quit), then the lines given, then quit.
play_then() { # play_then PLAY OUT LINE...
    local play=$1 out=$2
    shift 2
    grep -v '^quit$' "$here/$play" >"$out"
    printf '%s\n' "$@" quit >>"$out"
}
tmpfs() { # tmpfs SIZE: mounts a tmpfs of SIZE at $work/mnt
    mkdir -p "$work/mnt"
    if [ "$(id -u)" -ne 0 ] || ! mount -t tmpfs -o "size=$1" tmpfs "$work/mnt" 2>"$work/mount.log"; then
        echo "storage_faults $case_name: cannot mount a tmpfs ($(cat "$work/mount.log" 2>/dev/null)" \
            "user $(id -un)); this case needs root and mount, as CI has"
        exit 1
    fi
    mounted=$work/mnt
}
fill() { # fill FOLDER KB: fills the file system of FOLDER, then frees KB of it again
    dd if=/dev/zero of="$1/filler" bs=4k status=none 2>/dev/null
    truncate -s "-$2K" "$1/filler"
}
notice_line=("wait 0.1" "print text StorageNotice/Panel/Text")
# Plays play.run on DATADIR after printing what the game shows of the saved one (setup.run's
# game: after the tutorial, 150 to spend) and the notice, which must say it cannot save.
play_shown() { # play_shown DATADIR NAME WHERE
    local data=$1 name=$2 where=$3 first
    printf '%s\n' "print key guideplayer" "print key Totalcash" "${notice_line[@]}" >"$work/$name.run"
    play_then play.run "$work/$name-play.run"
    cat "$work/$name-play.run" >>"$work/$name.run"
    start "$data" "$work/$name.run" >"$work/$name.out" 2>"$work/$name.log"
    [ $? -eq 0 ] || fail "the play $where exits with an error: $(tail -n 3 "$work/$name.out")"
    mapfile -t first <"$work/$name.out"
    [ "${first[0]:-}" = 1 ] && [ "${first[1]:-}" = 150 ] ||
        fail "the saved game is not shown $where: guideplayer '${first[0]:-}', cash '${first[1]:-}'"
    expect_in "$work/$name.out" "cannot save right now" "the player is told"
}

case "$case_name" in
save-fails)
    # The scene saves fail from the start; the settings could still be written. What reaches
    # the disk is what the game had before its first failed save, never a later state.
    data=$work/data
    prepare "$data"
    play_then play.run "$work/play.run" "${notice_line[@]}"
    SG_FAILPOINT=scene-save-write:fail start "$data" "$work/play.run" >"$work/play.out" 2>"$work/play.log"
    rc=$?
    [ $rc -eq 0 ] || fail "the play exits with $rc"
    expect_in "$work/play.out" "cannot save right now" "the player is told"
    expect_in "$work/play.log" "could not save" "the log says so"
    judge "every scene save failing" "$data" "played to the end"
    ;;
second-copy)
    # The first copy plays (paced); a second one starts on the same folder, buys a box and
    # pauses. It must say so and write nothing: what the folder holds is the first copy's.
    data=$work/data
    play "$data" "$work/first.out" "$work/first.log" "$here/play.run"
    sleep 0.3
    printf '%s\n' "goto ComputerDesk" "tap ComputerDesk" "click StoreRow0/AddButton" \
        "click StoreBuyButton" "call GpManager_Cloth pausegame" "print key Totalcash" \
        "${notice_line[@]}" quit >"$work/second.run"
    start "$data" "$work/second.run" >"$work/second.out" 2>"$work/second.log"
    [ $? -eq 0 ] || fail "the second copy exits with an error"
    wait "$feed_pid" 2>/dev/null
    wait "$game_pid" || fail "the first copy's play fails"
    expect_in "$work/second.out" "Another copy of the game" "the second copy says so on screen"
    expect_in "$work/second.log" "another copy of the game" "the second copy says so in the log"
    judge "a second copy on the folder" "$data" "both ended"
    ;;
sale-stops)
    # A customer served at the counter, the sale making level 3: the game stopped at each
    # settings write and each scene save of it in turn has all of the sale or none, its two
    # shirts gone with the cash or still in the store without it. Started again, whoever stands
    # at the counter is served (serve.run): the sale is counted once, never twice.
    SETUP=setup_sale.run PAID_BY_CASH=0:0:6,13:0:4 ITEMS_AT_START=6 BOXES=any SEED=17
    stopped() { # stopped POINT N TIMES DATADIR EXIT_STATUS
        local how=killed sale served
        [ "$5" -eq 0 ] && how="ended first"
        [ "$5" -eq 0 ] || [ "$5" -eq 137 ] || fail "$1 $2: exit $5"
        sale=$(python3 -c "
import sys; sys.path.insert(0, '$here'); import judge
keys = judge.read_keys('$4', [])
state = (round(keys.get('Totalcash', 0.0), 2), round(keys.get('progrescash', 0.0), 2), keys.get('levelno', 0))
print('ok' if state in [(0.0, 0.9, 2), (13.0, 0.0, 3)] else 'cash, progress and level %r' % (state,))")
        [ "$sale" = ok ] || fail "$1 $2 of $3: $sale"
        cp -a "$4" "$4.serve"
        judge "$1 $2 of $3" "$4" "$how"
        start "$4.serve" "$here/serve.run" >"$4.serve.out" 2>"$4.serve.log" ||
            fail "$1 $2 of $3: serving after the restart exits with an error"
        served=$(grep -v '^\[' "$4.serve.out" | head -n 3 | tr '\n' ' ')
        # cash before, items on the counter, cash after
        case "$served" in
        "0 0 0 " | "0 2 13 " | "13 0 13 ") ;;
        *) fail "$1 $2 of $3: served again: cash, items on the counter, cash after = $served" ;;
        esac
    }
    at_every_point "$here/sale.run"
    grep -q "^3$" "$work/counted.out" ||
        fail "the uninterrupted sale makes no level: $(tr '\n' ' ' <"$work/counted.out")"
    ;;
full-disk)
    # The folder's disk is full (under 32 KB left): the saved game is shown, the player is told
    # that nothing is saved, and nothing already saved is lost. Then there is space again
    # during a play: what was held back is written, in order.
    tmpfs 6m
    data=$work/mnt/data
    prepare "$data"
    fill "$work/mnt" 16
    play_shown "$data" full "on a full disk"
    rm -f "$work/mnt/filler"  # (the restart's own output goes beside the folder)
    judge "a full disk" "$data" "played to the end"
    # Space again in the middle of a paced play.
    fill "$work/mnt" 16
    play_then play.run "$work/space.run" "wait 3"
    rm -f "$work/pipe" && mkfifo "$work/pipe"
    "$game" --headless --data-dir "$data" --seed 3 --scene GamePlay_Manager --script - \
        <"$work/pipe" >"$work/space.out" 2>"$work/space.log" &
    game_pid=$!
    feed "$work/space.run" >"$work/pipe" &
    feed_pid=$!
    sleep 0.4
    rm -f "$work/mnt/filler"
    wait "$feed_pid" 2>/dev/null
    wait "$game_pid" || fail "the play that gets space back fails"
    expect_in "$work/space.log" "the disk takes the game's writes again" "saving starts again"
    judge "space again during the play" "$data" "played to the end"
    ;;
read-only)
    # A read-only data folder: the saved game is shown and played, nothing there changes.
    tmpfs 8m
    data=$work/mnt/data
    prepare "$data"
    (cd "$data" && sha256sum -- * | sort) >"$work/before.sum"
    mount -o remount,ro "$work/mnt" || { fail "cannot mount the tmpfs read-only"; exit 1; }
    play_shown "$data" ro "on a read-only folder"
    (cd "$data" && sha256sum -- * | sort) >"$work/after.sum"
    cmp -s "$work/before.sum" "$work/after.sum" || fail "the read-only folder changed"
    mount -o remount,rw "$work/mnt"
    judge "a read-only folder" "$data" "played to the end"
    ;;
held-lock)
    # Another program holds the settings file's write lock for a while during the play: no
    # frame waits for it, and every write the game made meanwhile reaches the file afterwards.
    data=$work/data
    prepare "$data"
    python3 - "$data/settings.db" 2.5 "$work/locked" <<'PY' &
import sqlite3, sys, time
con = sqlite3.connect(sys.argv[1], isolation_level=None)
con.execute("BEGIN IMMEDIATE")
open(sys.argv[3], "w").close()
time.sleep(float(sys.argv[2]))
con.execute("COMMIT")
PY
    holder=$!
    while [ ! -e "$work/locked" ]; do sleep 0.05; done
    start "$data" "$here/play.run" --fps-report >"$work/lock.out" 2>"$work/lock.log"
    [ $? -eq 0 ] || fail "the play with the lock held exits with an error"
    wait "$holder"
    worst=$(sed -n 's/.*worst \([0-9.]*\) ms.*/\1/p' "$work/lock.log" | head -n 1)
    echo "  the longest frame while the lock was held: ${worst:-?} ms"
    awk -v w="${worst:-99999}" 'BEGIN { exit !(w < 500) }' ||
        fail "a frame waited for the lock (${worst:-?} ms; a write waits up to 2000 ms for it)"
    judge "the settings file locked by another program" "$data" "played to the end"
    ;;
bad-saves)
    # Scene saves no game writes: nested far too deep, and 2,000 boxes. The game starts on each
    # (the first set aside, the second bounded) and starts again after it.
    for kind in deep huge; do
        data=$work/$kind
        prepare "$data"
        python3 - "$data/GamePlay_Manager.json" "$kind" <<'PY'
import json, sys
path, kind = sys.argv[1], sys.argv[2]
box = {"kind": "box", "template": "ShirtBox0", "position": [1, 0.5, 8], "rotation": [0, 0, 0, 1],
       "parts": [{"path": [], "components": [{"class": "ProductBoxManager_Cloth", "fields": {
           "ProductNumber": 0, "boxopen": False, "totalvege_left": 11, "vege_nam": "Shirt"}}]}]}
save = {"format": "storegame scene save", "version": 1, "scene": "GamePlay_Manager",
        "objects": [box] * (2000 if kind == "huge" else 1)}
text = json.dumps(save)
if kind == "deep":
    text = text.replace('"totalvege_left": 11', '"totalvege_left": ' + "[" * 60000 + "]" * 60000)
open(path, "w").write(text)
PY
        start "$data" "$here/check.run" >"$work/$kind.out" 2>"$work/$kind.log"
        [ $? -eq 0 ] || fail "the game does not start on the $kind save"
        no_sanitizer_report "$work/$kind.log"
        if [ "$kind" = deep ]; then
            expect_in "$work/$kind.log" "nested deeper than" "the deep save is found unreadable"
            ls "$data"/GamePlay_Manager.json.damaged-* >/dev/null 2>&1 || fail "the deep save is not set aside"
            PAID_BY_CASH=150:0 judge "a save nested 60,000 deep, set aside" "$data" "started"
        else
            expect_in "$work/$kind.log" "left out" "the boxes past what a store holds are left out"
            PAID_BY_CASH=150:0 ITEMS_AT_START=any BOXES=any judge "a save of 2,000 boxes" "$data" "started"
        fi
    done
    ;;
stored-values)
    # Values no game writes, put in the settings file by hand: each is read through its
    # meaning, and a sale at the last level neither overflows nor sticks.
    data=$work/data
    prepare "$data"
    python3 - "$data/settings.db" <<'PY'
import sqlite3, struct, sys
con = sqlite3.connect(sys.argv[1])
f = lambda x: struct.unpack("<I", struct.pack("<f", x))[0]
rows = [("Totalcash", 2, f(float("nan"))), ("progrescash", 2, f(float("inf"))),
        ("levelno", 1, 2**31 - 1), ("TotalEnergy", 1, -7), ("ShirtShelf_Count", 1, 2**31 - 1),
        ("orderOnWay_seconds", 2, f(float("nan")))]
for key, t, v in rows:
    con.execute("INSERT OR REPLACE INTO settings VALUES (?, ?, ?)", (key.encode(), t, v))
con.commit()
PY
    printf '%s\n' "wait 0.2" "print key Totalcash" "print key levelno" \
        "call GpManager_Cloth updatecash 5" "print key Totalcash" "print key levelno" \
        "print key progrescash" "call GpManager_Cloth pausegame" quit >"$work/values.run"
    start "$data" "$work/values.run" >"$work/values.out" 2>"$work/values.log"
    [ $? -eq 0 ] || fail "the game does not start on the stored values"
    no_sanitizer_report "$work/values.log"
    mapfile -t seen <"$work/values.out"
    [ "${seen[*]:0:6}" = "0 10000 5 10000 0" ] ||
        fail "read as: cash, level, cash and level after a sale, progress = ${seen[*]:0:6}"
    expect_in "$work/values.log" "settings: Totalcash nan is not a number" "the correction is logged"
    PAID_BY_CASH=5:0 ITEMS_AT_START=24 judge "stored values outside their meaning" "$data" "played"
    ;;
https)
    # Short runs with an https configuration server whose certificate the game does not
    # trust and which holds its answer for two seconds: every run ends cleanly at once.
    mkdir -p "$work/server"
    python3 "$here/https_server.py" "$work/server" 2 &
    server_pid=$!
    for _ in $(seq 100); do [ -e "$work/server/port" ] && break; sleep 0.05; done
    [ -e "$work/server/port" ] || { fail "the https server did not start"; exit 1; }
    url="https://127.0.0.1:$(cat "$work/server/port")/config"
    data=$work/data
    prepare "$data"
    for i in 1 2 3 4 5 6 7 8; do
        "$game" --headless --data-dir "$data" --seed "$i" --scene GamePlay_Manager \
            --seconds "0.$i" --remote-config "$url" >"$work/run$i.out" 2>"$work/run$i.log"
        rc=$?
        [ $rc -eq 0 ] || fail "run $i with the fetch on its way exits with $rc"
        no_sanitizer_report "$work/run$i.log"
    done
    judge "short runs with an https server" "$data" "eight runs"
    ;;
*)
    echo "unknown case '$case_name'"
    exit 2
    ;;
esac
if [ $failed -gt 0 ]; then
    echo "storage_faults $case_name: $failed problem(s)"
    exit 1
fi
echo "storage_faults $case_name: consistent"
