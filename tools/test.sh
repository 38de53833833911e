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
# Every process this run starts carries the run's mark in its environment: whatever still
# runs with it once ctest has returned was left behind by a test, and fails the run.
run_mark="$(date +%s%N)-$$"
status=0
ZQ_TEST_RUN="$run_mark" ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 || status=$?

# The sanitizer build (AddressSanitizer, UBSan and the leak checker) of the tests that read
# a game's data and run it: the model and its loading, the game data's classes and whole
# games, the 2D field and its effects, and the scripts. Only their folders are built.
san_build="${ZQ_SANITIZE_BUILD_DIR:-build-san}"
san_folders=(model schema field2d effects2d script)
cmake -S . -B "$san_build" -G Ninja -DZQ_WERROR=ON -DZQ_SANITIZE=ON -DZQ_BUILD_BENCH=OFF >/dev/null
san_targets=()
for folder in "${san_folders[@]}"; do san_targets+=("tests/$folder/all"); done
cmake --build "$san_build" -j "$jobs" --target "${san_targets[@]}"
for folder in "${san_folders[@]}"; do
  ZQ_TEST_RUN="$run_mark" ctest --test-dir "$san_build/tests/$folder" --output-on-failure -j "$jobs" --timeout 600 ||
    status=$?
done
tools/leftover_processes.sh "$run_mark" || status=1
if [[ "$status" != 0 ]]; then exit "$status"; fi

# The fuzz targets, each for a short bounded time on its seed corpus, in a clang build of their own.
tools/fuzz.sh "${ZQ_FUZZ_SECONDS:-10}"
