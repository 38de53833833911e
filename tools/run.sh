#!/usr/bin/env bash
# Builds the player and runs it on the sample game in a real window. This is the README's
# run command. The sample game is written into the build folder the first time (remove
# "<build>/sample-game" to write it afresh); the player's progress is kept in the usual
# per-user folder.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh

build="${ZQ_BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$(nproc)" --target zq_player zq_sample_game

game="$build/sample-game"
if [ ! -f "$game/data/Keys.pack" ]; then
  rm -rf "$game"
  "$build/tools/zq_sample_game" "$game"
fi
exec "$build/app/zq_player" "$game"
