#!/usr/bin/env bash
# Runs every capture program of a build in each layout class, on a fresh folder each, and writes one contact
# sheet per class with every picture, the program and file name under each:
#   scripts/contact-sheets.sh [BUILD_DIR [OUT_DIR]]   ->  OUT_DIR/sheet-1080x1920.png, ... (and the pictures)
# The build must be done (cmake --build BUILD_DIR); ImageMagick's montage draws the sheets.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
out="${2:-$build/contact-sheets}"
classes=(1080x1920 1536x2048 1200x1920 1080x2340)

command -v montage >/dev/null || { echo "contact-sheets: montage (imagemagick) is missing" >&2; exit 2; }
mapfile -t programs < <(find "$build/tests" -maxdepth 2 -type f -perm -u+x -name '*_capture' | sort)
[ "${#programs[@]}" -gt 0 ] || { echo "contact-sheets: no capture program in $build/tests" >&2; exit 2; }

rm -rf "$out"
mkdir -p "$out"
# One class's pictures: every program on its own fresh folder; false when one of them failed.
capture_class() {
  local size="$1" failed=0 program name dir
  for program in "${programs[@]}"; do
    name="$(basename "$program")"
    dir="$out/$size/$name"
    mkdir -p "$dir"
    if ! "$program" --offscreen --size "$size" --writable "$dir/" >"$dir/run.log" 2>&1; then
      echo "contact-sheets: $name failed at $size (see $dir/run.log)" >&2
      failed=1
    fi
  done
  return "$failed"
}

# The classes are captured side by side, then drawn one sheet each.
pids=()
for size in "${classes[@]}"; do capture_class "$size" & pids+=("$!"); done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for size in "${classes[@]}"; do
  labelled=()
  while IFS= read -r picture; do
    # Each picture is read at its tile's size: read whole, the pictures of the larger classes overrun
    # ImageMagick's memory limits.
    labelled+=(-label "$(basename "$(dirname "$picture")" _capture)/$(basename "$picture" .png)" "$picture[216x384]")
  done < <(find "$out/$size" -mindepth 2 -maxdepth 2 -name '*.png' | sort)
  [ "${#labelled[@]}" -gt 0 ] || continue
  montage "${labelled[@]}" -tile 10x -geometry 216x384+6+6 -pointsize 14 -background '#202020' -fill white \
    -title "$size" "$out/sheet-$size.png"
  echo "contact-sheets: $out/sheet-$size.png ($(( ${#labelled[@]} / 3 )) pictures)"
done
exit "$status"
