#!/usr/bin/env bash
# Builds everything and runs all tests. This is the README's test command and what CI runs.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh

# Arrows point down: no file includes from a higher layer. Checked before anything is built.
tools/check_layers.py

build="${ZQ_BUILD_DIR:-build}"
jobs="$(nproc)"
cmake -S . -B "$build" -G Ninja -DZQ_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600

# The fuzz targets, each for a short bounded time on its seed corpus, in a clang build of their own.
tools/fuzz.sh "${ZQ_FUZZ_SECONDS:-10}"
