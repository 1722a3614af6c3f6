#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (EST_FUZZ_SECONDS,
# 10 by default). Skipped with a note when clang's fuzzer runtime is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${EST_FUZZ_SECONDS:-10}
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "fuzz: clang with libFuzzer not installed; skipped"
  exit 0
fi
out=build-fuzz
mkdir -p "$out"
srcs="src/shared/numbers.cpp src/shared/encoding.cpp src/shared/items.cpp src/shared/picture.cpp
      src/shared/handover.cpp src/shared/shared_state.cpp src/shared/quote_journal.cpp src/platform/record_file.cpp"
for target in itemReader numbers mbf picture handover journal; do
  clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -Isrc -DFUZZ_TARGET="$target" \
    fuzz/fuzz_targets.cpp $srcs -o "$out/fuzz_$target"
  mkdir -p "$out/corpus_$target"
  "$out/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 -artifact_prefix="$out/" \
    "$out/corpus_$target" 2>"$out/fuzz_$target.log" || { tail -40 "$out/fuzz_$target.log"; echo "fuzz: $target FAILED"; exit 1; }
  echo "fuzz: $target ran ${seconds}s without a fault"
done

# The job-file check of estimate-price pulls in the pricing code, so it builds over the layers
# below the programs.
target=priceJob
objs="$out/obj_$target"
rm -rf "$objs"
mkdir -p "$objs"
flags="-std=c++20 -O1 -g -fsanitize=address,undefined -Isrc"
ls src/platform/*.cpp src/shared/*.cpp src/modules/*.cpp src/calc/*.cpp | grep -v '_main\.cpp$' |
  xargs -P "$(nproc)" -I{} sh -c 'clang++ $1 -fsanitize=fuzzer-no-link -c "$2" -o "$0/$(basename "$2" .cpp).o"' \
    "$objs" "$flags" {}
clang++ $flags -fsanitize=fuzzer -DFUZZ_TARGET="$target" -DFUZZ_WITH_PRICE_JOB=1 fuzz/fuzz_targets.cpp \
  "$objs"/*.o $(pkg-config --libs ncursesw) -o "$out/fuzz_$target"
mkdir -p "$out/corpus_$target"
cp tests/calc/jobs/*.json "$out/corpus_$target/"
"$out/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 -artifact_prefix="$out/" \
  "$out/corpus_$target" 2>"$out/fuzz_$target.log" || { tail -40 "$out/fuzz_$target.log"; echo "fuzz: $target FAILED"; exit 1; }
echo "fuzz: $target ran ${seconds}s without a fault"
