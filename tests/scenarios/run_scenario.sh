#!/usr/bin/env bash
# Runs one scenario script headless in a fresh data folder: run_scenario.sh GAME SCRIPT DATADIR
# A script may name its starting state in a first line "# args: ..." (extra command-line options).
# Scripts start in the gameplay scene ("--scene GamePlay_Manager"), except story_*.scn and
# menu_*.scn, which start where a run starts (the start scene), and scripts whose args name a
# scene themselves. A line "# next run: FILE" runs FILE (beside the script) afterwards as a
# second run of the game on the same data folder, the way a player opens the game again.
set -euo pipefail
game=$1 script=$2 data=$3
rm -rf "$data"
mkdir -p "$data"

run() {
    local file=$1 args
    args=$(sed -n 's/^# args: //p' "$file" | head -n 1)
    case "$(basename "$file")" in
        story_* | menu_*) ;;
        *) [[ " $args " == *" --scene "* ]] || args="--scene GamePlay_Manager $args" ;;
    esac
    # shellcheck disable=SC2086
    "$game" --headless --data-dir "$data" --seed 1 --script "$file" $args
}

run "$script"
next=$(sed -n 's/^# next run: //p' "$script" | head -n 1)
while [ -n "$next" ]; do
    file="$(dirname "$script")/$next"
    echo "-- next run: $next" >&2
    run "$file"
    next=$(sed -n 's/^# next run: //p' "$file" | head -n 1)
done
