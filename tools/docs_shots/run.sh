#!/usr/bin/env bash
# Takes the player's guide screenshots (docs/images/*.png) by playing scenario scripts in a real
# window under Xvfb, each in a fresh data folder.
#   tools/docs_shots/run.sh [BUILD_DIR] [SCRIPT ...]   (default: build/release, every script)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
[ $# -gt 0 ] && shift
here=tools/docs_shots
scripts=("$@")
[ ${#scripts[@]} -eq 0 ] && scripts=(story menu store shelves card levelup rewards dev settings signs)
mkdir -p docs/images
export SDL_AUDIODRIVER=dummy

# The house ads need a configuration server: a small local one serves config.json.
port=$((20000 + RANDOM % 20000))
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$here" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
sleep 0.5

for name in "${scripts[@]}"; do
    script=$here/$name.scn
    args=()
    # A first line "# args: ..." adds options for that script (@CONFIG@ is the server address).
    first=$(head -n 1 "$script")
    if [[ $first == "# args:"* ]]; then
        read -r -a args <<<"${first#\# args:}"
        args=("${args[@]//@CONFIG@/http://127.0.0.1:$port/config.json}")
    fi
    data=$(mktemp -d)
    echo "== $name ${args[*]}"
    xvfb-run -a -s "-screen 0 1280x720x24" "$build/storegame" --data-dir "$data" --seed 1 \
        --size 1280x720 --render-scale 1 --script "$script" "${args[@]}" 2> "$data/log.txt" ||
        { echo "$name failed; log:"; tail -n 20 "$data/log.txt"; exit 1; }
    rm -rf "$data"
done
ls -l docs/images
