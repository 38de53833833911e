#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UBSan on) in their own build
# folder, writes their seed corpora, and runs each target for a bounded time.
#   tools/fuzz.sh [seconds per target]     default 20, or ZQ_FUZZ_SECONDS
# Findings go to <build>/artifacts; the script fails when a target crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh

build="${ZQ_FUZZ_BUILD_DIR:-build-fuzz}"
seconds="${1:-${ZQ_FUZZ_SECONDS:-20}}"
cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DZQ_SANITIZE=ON -DZQ_WERROR=ON -DZQ_BUILD_FUZZERS=ON -DZQ_BUILD_TESTS=OFF -DZQ_BUILD_BENCH=OFF >/dev/null
mapfile -t fuzzers < "$build/tests/fuzz/fuzzers.txt"
cmake --build "$build" --target zq_fuzz_seeds "${fuzzers[@]}"

# Absolute: a target may change its working folder (the game-folder target runs in its game).
corpus="$(pwd)/$build/corpus"
artifacts="$(pwd)/$build/artifacts"
mkdir -p "$artifacts"
"$build/tests/fuzz/zq_fuzz_seeds" "$corpus"
for fuzzer in "${fuzzers[@]}"; do
  mkdir -p "$corpus/$fuzzer"
  log="$build/$fuzzer.log"
  echo "fuzz: $fuzzer for ${seconds}s" >&2
  # A target whose input is text in a language may have a dictionary of its words.
  dictionary=()
  if [[ -f "tests/fuzz/$fuzzer.dict" ]]; then dictionary=(-dict="$(pwd)/tests/fuzz/$fuzzer.dict"); fi
  if ! "$build/tests/fuzz/$fuzzer" "$corpus/$fuzzer" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$artifacts/$fuzzer-" "${dictionary[@]}" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "fuzz: $fuzzer failed; input in $artifacts" >&2
    exit 1
  fi
  tail -n 1 "$log" >&2
done
