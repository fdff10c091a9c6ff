#!/usr/bin/env bash
# Installs what is needed, builds, and plays the game in a window (without a display, a short offscreen tour with a
# picture of each step).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LEXAVINE_BUILD_DIR:-$root/build}"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$(nproc)"

game="$build/app/lexavine"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi
# No display: a new player's first minutes, offscreen, on a fresh folder of its own (the player's own save is left
# alone), with a picture of each step: the menu, a puzzle during and after a swipe, the result screen, the level
# map and a popup. Extra options (say --size 1536x2048) go to the tour.
tour="${XDG_DATA_HOME:-$HOME/.local/share}/lexavine/tour"
rm -rf "$tour"
mkdir -p "$tour"
echo "play: no display; playing a short tour offscreen"
"$build/tests/app/app_tour_capture" --offscreen --writable "$tour/" "$@" >"$tour/tour.log" 2>&1 || {
  echo "play: the tour failed (see $tour/tour.log)" >&2
  exit 1
}
echo "play: the tour's pictures are in $tour/:"
ls "$tour"/tour-*.png
