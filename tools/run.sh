#!/usr/bin/env bash
# Builds the player and runs it. This is the README's run command.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh

build="${ZQ_BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$(nproc)"
if [ ! -x "$build/app/zq_player" ]; then
  echo "run: the player has no game to run yet; the libraries and tests are built in $build" >&2
  exit 0
fi
