#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them all at the same time, each for a bounded
# time (EST_FUZZ_SECONDS, 10 by default). The layers below the programs are compiled once, in
# parallel, into one archive that every target links against; the targets are then linked in
# parallel too. Skipped with a note when clang's fuzzer runtime is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${EST_FUZZ_SECONDS:-10}
jobs=${EST_FUZZ_JOBS:-6}
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "fuzz: clang with libFuzzer not installed; skipped"
  exit 0
fi
out=build-fuzz
objs="$out/obj"
rm -rf "$objs"
mkdir -p "$objs"
flags="-std=c++20 -O1 -g -fsanitize=address,undefined -Isrc"
export flags objs

# The pricing target's job-file check pulls in the pricing code, so the archive holds every layer
# below the programs; a target takes from it only what it uses.
ls src/platform/*.cpp src/shared/*.cpp src/modules/*.cpp src/calc/*.cpp | grep -v '_main\.cpp$' |
  xargs -P "$jobs" -I{} sh -c 'f="$1"; o="$objs/$(echo "${f#src/}" | tr / _ | sed "s/\.cpp$/.o/")";
    clang++ $flags -fsanitize=fuzzer-no-link -c "$f" -o "$o"' _ {}
ar rcs "$out/libest_fuzz.a" "$objs"/*.o

targets="itemReader numbers mbf picture handover journal priceJob"
libs="$(pkg-config --libs ncursesw)"
export out libs
printf '%s\n' $targets | xargs -P "$jobs" -I{} sh -c 't="$1"; extra="";
  [ "$t" = priceJob ] && extra="-DFUZZ_WITH_PRICE_JOB=1";
  clang++ $flags -fsanitize=fuzzer -DFUZZ_TARGET="$t" $extra fuzz/fuzz_targets.cpp "$out/libest_fuzz.a" \
    $libs -o "$out/fuzz_$t"' _ {}

# All at once, each for the same bounded time as before: the same fuzzing in a sixth of the wait.
mkdir -p "$out/corpus_priceJob"
cp tests/calc/jobs/*.json "$out/corpus_priceJob/"
pids=()
for t in $targets; do
  mkdir -p "$out/corpus_$t"
  "$out/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 -artifact_prefix="$out/" \
    "$out/corpus_$t" 2>"$out/fuzz_$t.log" &
  pids+=($!)
done
failed=0
i=0
for t in $targets; do
  if wait "${pids[$i]}"; then
    echo "fuzz: $t ran ${seconds}s without a fault"
  else
    tail -40 "$out/fuzz_$t.log"
    echo "fuzz: $t FAILED"
    failed=1
  fi
  i=$((i + 1))
done
exit $failed
