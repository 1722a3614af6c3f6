#!/usr/bin/env bash
# Builds everything and runs every test: the normal build with all tests, then a build with
# AddressSanitizer and UndefinedBehaviorSanitizer that runs the unit tests again, then the
# fuzz targets for a bounded time. EST_NO_SANITIZE=1 skips the second build and the fuzzing
# (quicker while working).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
log=$(mktemp)
trap 'rm -f "$log"' EXIT

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" | tee -a "$log"
# The README's run command in a terminal, on the build just made.
bash tests/e2e/run_command_e2e.sh | tail -1

if [ "${EST_NO_SANITIZE:-0}" != "1" ]; then
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DEST_SANITIZE=ON -DEST_BENCHMARKS=OFF >/dev/null
  cmake --build build-asan -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE end_to_end | tee -a "$log"
  # The readers of outside bytes under libFuzzer, for a bounded time.
  bash fuzz/run.sh
fi

# One closing line over both runs (ctest stops the script above when a test fails).
total=$(grep -Eo 'tests failed out of [0-9]+' "$log" | awk '{s += $5} END {print s + 0}')
failed=$(grep -Eo '[0-9]+ tests failed out of' "$log" | awk '{s += $1} END {print s + 0}')
skipped=$(grep -c '(Skipped)' "$log" || true)
echo "tests: $((total - failed - skipped)) passed, $failed failed, $skipped skipped"
