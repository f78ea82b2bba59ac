#!/usr/bin/env bash
# Re-takes the README's screenshots headless from the Release build:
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
