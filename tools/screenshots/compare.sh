#!/usr/bin/env bash
# Takes the same set of headless screenshots with two builds and compares
# them byte for byte: the title, the README shots and every stage's recorded
# solution at a few frames, at 540x960 and 1080x1920. Exits 1 on any
# difference. A renderer change that should not change pixels runs this
# against a build of the commit before it:
#   bash tools/screenshots/compare.sh OLD_BUILD NEW_BUILD [OUT_DIR]
# REUSE_OLD=1 keeps the old build's shots already in OUT_DIR/old.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
old="$(cd "$1" && pwd)" new="$(cd "$2" && pwd)"
out="${3:-$(mktemp -d)}"
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
here="$root/tools/screenshots"

jobs=()
sides="old new"
[ "${REUSE_OLD:-0}" = 1 ] && [ -n "$(ls "$out/old" 2>/dev/null)" ] && sides=new
rm -rf "$out/new"
for which in $sides; do
  build="${!which}"
  mkdir -p "$out/$which"
  jobs+=("$which game $build 40 - title.png")
  jobs+=("$which game $build 84 $here/drawing.txt drawing.png")
  jobs+=("$which game $build 110 $here/stretch.txt stretch.png")
  jobs+=("$which game $build 300 $here/result.txt result.png")
  for sol in "$root"/content/Solutions/Stage*.txt; do
    n="$(basename "$sol" .txt)"; n="${n#Stage}"; n=$((10#$n))
    for size in 540x960 1080x1920; do
      jobs+=("$which stage $build $n $sol $size")
    done
  done
done

run() {  # which kind build ...
  local which="$1" kind="$2" build="$3" data
  data="$(mktemp -d)"
  if [ "$kind" = game ]; then
    local frames="$4" script="$5" file="$6"
    PATHPAW_DATA_DIR="$data" "$build/app/pathpaw" --headless --frames "$frames" \
      $([ "$script" != - ] && echo --input "$script") --screenshot "$out/$which/$file" >/dev/null 2>&1
  else
    local n="$4" sol="$5" size="$6" shots=()
    for f in 1 60 200 330 500 700; do shots+=(--shot "$f:$out/$which/stage$n-$size-$f.png"); done
    PATHPAW_DATA_DIR="$data" "$build/tools/stagecheck/stagecheck" --content "$build/content" --run "$n" \
      --script "$sol" --frames 700 --width "${size%x*}" --height "${size#*x}" "${shots[@]}" >/dev/null 2>&1 || true
  fi
  rm -rf "$data"
}
export -f run
export out
printf '%s\n' "${jobs[@]}" | xargs -P "${JOBS:-4}" -I{} bash -c 'run {}'

status=0 count=0
for f in "$out"/old/*.png; do
  g="$out/new/$(basename "$f")"
  count=$((count + 1))
  if ! cmp -s "$f" "$g"; then echo "differs: $(basename "$f")"; status=1; fi
done
[ "$count" -gt 0 ] || { echo "no screenshots were taken"; exit 1; }
echo "$count screenshots compared in $out: $([ $status = 0 ] && echo identical || echo DIFFERENT)"
exit $status
