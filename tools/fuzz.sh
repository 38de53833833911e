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
# One target runs on each core at a time: each is one process with its own corpus, log and
# scratch folder, and the stage takes a fraction of its time on a machine with several cores.
slots="$(nproc)"
fuzz_one() {
  local fuzzer="$1" log="$build/$1.log" status=0
  # A target whose input is text in a language may have a dictionary of its words.
  local dictionary=()
  if [[ -f "tests/fuzz/$fuzzer.dict" ]]; then dictionary=(-dict="$(pwd)/tests/fuzz/$fuzzer.dict"); fi
  "$build/tests/fuzz/$fuzzer" "$corpus/$fuzzer" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$artifacts/$fuzzer-" "${dictionary[@]}" >"$log" 2>&1 || status=$?
  echo "$status" >"$build/$fuzzer.status"
}
for fuzzer in "${fuzzers[@]}"; do
  mkdir -p "$corpus/$fuzzer"
  rm -f "$build/$fuzzer.status"
  while (($(jobs -rp | wc -l) >= slots)); do wait -n || true; done
  echo "fuzz: $fuzzer for ${seconds}s" >&2
  fuzz_one "$fuzzer" &
done
wait

# Reported in the targets' order; every failing target is shown before the script fails.
failed=0
for fuzzer in "${fuzzers[@]}"; do
  log="$build/$fuzzer.log"
  if [[ "$(cat "$build/$fuzzer.status" 2>/dev/null)" != 0 ]]; then
    tail -n 40 "$log" >&2
    echo "fuzz: $fuzzer failed; input in $artifacts" >&2
    failed=1
    continue
  fi
  # libFuzzer's summary line; a leak report of a suppressed library may follow it.
  echo "fuzz: $fuzzer: $(grep -E '^Done [0-9]+ runs' "$log" | tail -n 1)" >&2
done
exit "$failed"
