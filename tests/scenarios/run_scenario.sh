#!/usr/bin/env bash
# Runs one scenario script headless in a fresh data folder: run_scenario.sh GAME SCRIPT DATADIR
# A script may name its starting state in a first line "# args: ..." (extra command-line options).
set -euo pipefail
game=$1 script=$2 data=$3
rm -rf "$data"
mkdir -p "$data"
args=$(sed -n 's/^# args: //p' "$script" | head -n 1)
# shellcheck disable=SC2086
exec "$game" --headless --data-dir "$data" --seed 1 --script "$script" $args
