#!/usr/bin/env bash
# Runs the game in a real window under Xvfb (Mesa's software GL) and checks three screens: the
# gameplay scene (OUT.png: the room and the HUD; OUT_half.png: the same with the scene at half
# resolution), the main menu (OUT_menu.png: the title band), the story's talk (OUT_story.png:
# the talk strip with its line), the settings panel (OUT_settings.png: a row of the controls
# page) and the left-handed layout (OUT_left.png: the HUD, the stick on the right).
#   run_screenshot_test.sh BUILD_DIR OUT.png
set -euo pipefail
build=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$(dirname "$out")"

# shot SCRIPT PNG [ARGS...]: one run of the game in a fresh data folder, its last frame saved.
shot() {
    local script=$1 png=$2
    shift 2
    rm -rf "$data"/* "$png"
    xvfb-run -a -s "-screen 0 1280x720x24" \
      "$build/storegame" --data-dir "$data" --seed 1 --size 1280x720 \
      --script "$here/$script" --screenshot "$png" "$@"
}

shot gameplay.scn "$out" --scene GamePlay_Manager --fps-report
"$build/tests/sg_png_check" "$out"
# The same with the scene drawn at half the resolution and stretched under the HUD.
half="${out%.png}_half.png"
shot gameplay.scn "$half" --scene GamePlay_Manager --render-scale 0.5
"$build/tests/sg_png_check" "$half"
menu="${out%.png}_menu.png"
shot menu.scn "$menu"
# The subtitle under the title, on the dark band at the left.
"$build/tests/sg_png_check" "$menu" 10 22 37 28
story="${out%.png}_story.png"
shot story_dialogue.scn "$story"
# The line of the talk on its dark strip at the bottom.
"$build/tests/sg_png_check" "$story" 25 78 75 86
settings="${out%.png}_settings.png"
shot settings.scn "$settings" --scene GamePlay_Manager
# The first row of the controls page: dark text on a light row.
"$build/tests/sg_png_check" "$settings" 29 20 55 27 light
left="${out%.png}_left.png"
shot left_handed.scn "$left" --scene GamePlay_Manager
"$build/tests/sg_png_check" "$left"
echo "screenshot test passed: $out $half $menu $story $settings $left"
