#!/usr/bin/env bash
# Installs what is needed, builds, and plays the game in a window (offscreen with captures when there is no
# display).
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
writable="${XDG_DATA_HOME:-$HOME/.local/share}/lexavine"
captures="$writable/captures"
mkdir -p "$captures"
echo "play: no display; running offscreen for 600 frames, captures every 120 frames in $captures/"
exec "$game" --offscreen --frames 600 --writable "$writable/" --capture-every 120 --capture-dir "$captures" \
  --capture "$captures/last.png" "$@"
