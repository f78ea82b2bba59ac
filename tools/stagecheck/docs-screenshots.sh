#!/bin/sh
# Takes the play screenshots under docs/play/ from the recorded solutions,
# headless, at 1080 x 1920: the vehicle driving, stretched across a gap,
# a stage of every theme with its gimmick, and all the skins.
#   tools/stagecheck/docs-screenshots.sh [BUILD_DIR]   (default build/content)
set -e
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repo/build/content}
tool=$build/tools/stagecheck/stagecheck
content=$build/content
out=$repo/docs/play
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy PATHPAW_CONTENT_DIR=$content

shot() {  # stage frame file
  script=$content/Solutions/$(printf "Stage%03d" "$1").txt
  "$tool" --run "$1" --script "$script" --frames $(($2 + 1)) --keep-going \
    --width 1080 --height 1920 --shot "$2:$out/$3" > /dev/null
}

shot 1 75 stage01-hint.png &
shot 1 150 driving.png &
shot 2 562 stretched-over-gap.png &
shot 6 740 stage06-cat-house.png &
shot 9 300 stage09-leftward.png &
wait
# One stage per theme, each showing a gimmick.
shot 16 420 stage16-meadow-spring.png &
shot 17 520 stage17-meadow-lift.png &
shot 18 300 stage18-beach-seesaw-leftward.png &
shot 19 480 stage19-autumn-button-bridge.png &
wait
shot 20 260 stage20-snow-wind.png &
shot 21 230 stage21-volcano-lava.png &
shot 23 400 stage23-dusk-seesaw.png &
wait
"$tool" --icons "$(mktemp -d)" --icon-size 256 --sheet "$out/skins.png" > /dev/null
ls "$out"
