#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz with clang (in build-fuzz) and runs each
# on its seed corpus for a bounded time. Fails on any crash, sanitizer report, hang or
# broken property; the input that did it is left in build-fuzz/ as fuzz-<name>-crash-*
# and replays with build-fuzz/tests/fuzz/fuzz_<name> <that file>.
# FUZZ_SECONDS sets the time per harness (7 by default, about a minute in all).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=build-fuzz
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKX41_FUZZ=ON -DKX41_TESTS=OFF -DKX41_BENCHMARKS=OFF
cmake --build "$build" -j"$(nproc)" --target kx41_fuzzers

seconds=${FUZZ_SECONDS:-7}
# What the runs add to the corpora stays out of the source tree.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=()
for corpus in tests/fuzz/corpus/*/; do
  name=$(basename "$corpus")
  mkdir -p "$work/$name"
  if "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/fuzz-$name-" "$work/$name" "$corpus" >"$work/$name.log" 2>&1; then
    echo "fuzz_$name: $(grep -E '^Done [0-9]+ runs' "$work/$name.log" || echo done)"
  else
    echo "fuzz_$name FAILED:"
    tail -n 40 "$work/$name.log"
    failed+=("$name")
  fi
done
if ((${#failed[@]})); then
  echo "Failed: ${failed[*]}"
  exit 1
fi
