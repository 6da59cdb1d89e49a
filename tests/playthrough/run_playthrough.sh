#!/usr/bin/env bash
# The playthrough bot as a ctest test: run_playthrough.sh GAME on|off HOURS [SANITIZED]
# plays a fresh install headless (story, tutorial, HOURS of the store) with the ads on or off.
# In the sanitizer build (SANITIZED = ON) the game runs some ten times slower: a quarter of an
# hour of store time is played there (about a minute of wall time), whatever HOURS says.
set -euo pipefail
game=${1:?usage: run_playthrough.sh GAME on|off HOURS [SANITIZED]}
ads=${2:?ads on or off}
hours=${3:?hours}
if [ "${4:-OFF}" = "ON" ]; then
    hours=0.25
fi
here=$(cd "$(dirname "$0")" && pwd)
exec python3 "$here/../../tools/playbot/playbot.py" --game "$game" --ads "$ads" --hours "$hours" --seed 7
