#!/usr/bin/env bash
# Re-takes every screenshot under docs/ headless from the Release build:
#   bash tools/screenshots/take.sh [build/release]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
game="$root/${1:-build/release}/app/pathpaw"
here="$root/tools/screenshots"
shot() {  # frames, script ("" for none), output
  local data
  data="$(mktemp -d)"
  PATHPAW_DATA_DIR="$data" "$game" --headless --frames "$1" ${2:+--input "$here/$2"} --screenshot "$root/docs/$3"
  rm -rf "$data"
}
shot 40 "" title.png
shot 84 drawing.txt drawing-slow-motion.png
shot 110 stretch.txt stretched.png
shot 300 result.txt result.png
# Effects: sparkles behind the pen (slow motion), dust as the cat lands, confetti at the goal.
shot 100 sparkle.txt stroke-sparkle-slow-motion.png
shot 247 stretch.txt landing-dust.png
shot 724 ../../content/Solutions/Stage001.txt goal-confetti.png
# The title and the result at three screen shapes (tall with a notch, landscape):
PATHPAW_SHOTS="$root/docs/sizes" PATHPAW_CONTENT_DIR="$root/${1:-build/release}/content" \
  "$root/${1:-build/release}/tests/test_game" --gtest_filter='Sizes/*'
# The dialogs, the fade and the house ads, from records made for them:
"$root/${1:-build/release}/tools/dialogshots/skinlist-shots" "$root/docs/skins" > /dev/null
"$root/${1:-build/release}/tools/adshots/adshots" "$root/docs/ads" > /dev/null
# Play: every theme and gimmick, the skins.
sh "$root/tools/stagecheck/docs-screenshots.sh" "$root/${1:-build/release}"
