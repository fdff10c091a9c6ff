#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs the whole test suite.
# On a terminal the build and the tests each keep to one line that moves on; elsewhere (CI, a log file) the build
# prints only what the compiler says and the tests one line each. Either way the output of a failed test follows
# in full, and ctest's summary closes the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LEXAVINE_BUILD_DIR:-$root/build}"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
tests=(ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600)
if [ -t 1 ]; then
  cmake --build "$build" -j "$(nproc)"
  "${tests[@]}" --progress
else
  cmake --build "$build" -j "$(nproc)" -- --quiet
  # Without a terminal ctest writes a line as each test starts and pads names with dots: only the line of each
  # test's end is kept, without the padding.
  "${tests[@]}" 2>&1 | sed -u -E '/^ +Start +[0-9]+: /d; /^ *[0-9]+\/[0-9]+ Test +#/ s/ \.{2,}/ /'
fi
