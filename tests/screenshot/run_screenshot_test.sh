#!/usr/bin/env bash
# Runs the game in a real window under Xvfb (Mesa's software GL), saves a screenshot of the
# gameplay scene and checks that the room and the HUD were drawn.
#   run_screenshot_test.sh BUILD_DIR OUT.png
set -euo pipefail
build=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$(dirname "$out")"
rm -f "$out"
xvfb-run -a -s "-screen 0 1280x720x24" \
  "$build/storegame" --data-dir "$data" --seed 1 --size 1280x720 \
  --script "$here/gameplay.scn" --screenshot "$out" --fps-report
"$build/tests/sg_png_check" "$out"
echo "screenshot test passed: $out"
