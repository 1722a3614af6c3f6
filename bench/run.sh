#!/usr/bin/env bash
# Runs the benchmarks and prints each measured figure as a ratio to its yardstick, measured side
# by side in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=$(mktemp)
"$build/bench/startup_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$out"
python3 - "$out" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
med = {b["run_name"].split("/")[0]: b["real_time"] for b in data["benchmarks"] if b.get("aggregate_name") == "median"}
noop, first = med["BM_ExecNoop"], med["BM_ExecFirstScreen"]
print(f"exec of a do-nothing program:          {noop:8.3f} ms (median of 5)")
print(f"exec to state loaded and screen drawn: {first:8.3f} ms (median of 5)")
print(f"ratio: {first / noop:.2f} (target: below 3)")
PY
rm -f "$out"

python3 bench/hestriko_bench.py "$build"

"$build/bench/quote_store_bench" --benchmark_color=false 2>&1 | grep -E "saveAndRetrieve|ratio"

"$build/bench/worksheet_bench" --benchmark_color=false 2>&1 | grep -E "^BM_"

# The stock pick list's search of a 2,000-item stock file to its first page beside a plain read
# of the same file.
"$build/bench/stock_pick_list_bench" --benchmark_color=false 2>&1 | grep -E "BM_|target"

"$build/bench/price_bench" --benchmark_color=false 2>&1 | grep -E "BM_PriceOneJob"
# estimate-price as a whole process (start, shop read, one job priced, JSON written) beside the
# do-nothing program, interleaved so that both see the same machine.
python3 - "$build" <<'PY'
import os, shutil, statistics, subprocess, sys, tempfile, time
bin_dir = os.path.abspath(os.path.join(sys.argv[1], "bin"))
runs = 21
work = tempfile.mkdtemp(prefix="est-price-bench-")
try:
    shop = os.path.join(work, "shop")
    subprocess.run([f"{bin_dir}/shoptool", "init", shop], check=True, stdout=subprocess.DEVNULL)
    job = os.path.abspath("tests/calc/jobs/letterhead.json")

    def timed(argv):
        t = time.perf_counter()
        subprocess.run(argv, check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        return (time.perf_counter() - t) * 1000

    noop, price = [], []
    for _ in range(runs):
        noop.append(timed([f"{bin_dir}/est_noop"]))
        price.append(timed([f"{bin_dir}/estimate-price", "--shop", shop, job]))
    n, p = statistics.median(noop), statistics.median(price)
    print(f"exec of a do-nothing program:     {n:8.3f} ms (median of {runs})")
    print(f"estimate-price on one job:        {p:8.3f} ms (median of {runs})")
    print(f"ratio: {p / n:.2f}")
finally:
    shutil.rmtree(work, ignore_errors=True)
PY

# AutoPress over the demo shop's presses beside the batch pricer on each of those presses once,
# interleaved repetitions in one run.
out=$(mktemp)
"$build/bench/autopress_bench" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$out"
python3 - "$out" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
med = {b["run_name"]: b["real_time"] for b in data["benchmarks"] if b.get("aggregate_name") == "median"}
auto, each = med["BM_AutoPressAllPresses"], med["BM_BatchOnEachPress"]
print(f"AutoPress over the demo presses:       {auto:8.1f} us (median of 5)")
print(f"the batch pricer once on each press:   {each:8.1f} us (median of 5)")
print(f"ratio: {auto / each:.2f} (target: within 1.5)")
PY
rm -f "$out"
# shoptool quotes on a 100,000-slot shop beside cat of its quote file.
python3 bench/quote_export_bench.py "$build" 100000

# Eight workstations saving, purging and rebuilding purge.dat on one shop of 100,000 quotes, then
# shoptool check on it (SOAK_SECONDS=10 for a quicker run).
python3 bench/soak.py "$build" "${SOAK_SECONDS:-60}" 8 100000
