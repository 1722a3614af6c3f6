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

python3 bench/hestriko_bench.py "$build"

"$build/bench/quote_store_bench" --benchmark_color=false 2>&1 | grep -E "saveAndRetrieve|ratio"

"$build/bench/worksheet_bench" --benchmark_format=json >"$out" 2>/dev/null
python3 - "$out" <<'PY'
import json, sys
runs = {b["run_name"].split("/")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
def us(name): return runs[name]["real_time"] * {"us": 1, "ms": 1000, "ns": 0.001}[runs[name]["time_unit"]]
full, unchanged, model = runs["BM_TerminalFullDraw"], runs["BM_TerminalUnchangedRedraw"], us("BM_WorksheetRedrawInProcess")
print(f"worksheet drawn into the cell model:        {model:8.1f} us")
print(f"full repaint of the worksheet from blank:   {us('BM_TerminalFullDraw'):8.1f} us, "
      f"{full['bytes_per_draw']:.0f} bytes in {full['writes_per_draw']:.1f} writes (target: under 200 us, at most 3 writes)")
print(f"  ratio to the draw into the model: {us('BM_TerminalFullDraw') / model:.1f}")
print(f"unchanged redraw:                           {us('BM_TerminalUnchangedRedraw'):8.1f} us, "
      f"{unchanged['bytes_per_redraw']:.0f} bytes (target: 0 bytes)")
esc, letter, arrow = us("BM_TerminalLoneEscape"), us("BM_TerminalLetter"), us("BM_TerminalArrowSequence")
print(f"key to program: lone Esc {esc / 1000:.2f} ms (escape delay {runs['BM_TerminalLoneEscape']['escape_delay_ms']:.0f} ms), "
      f"letter {letter / 1000:.3f} ms, arrow key {arrow / 1000:.3f} ms")
print(f"  ratio lone Esc / letter: {esc / letter:.0f}")
PY

"$build/bench/slot_scan_bench" --benchmark_format=json >"$out" 2>/dev/null
python3 - "$out" <<'PY'
import json, sys
t = {b["run_name"]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]}
print(f"slot scan of a 100,000-slot index for a quote number: {t['BM_ScanIndexForAQuoteNumber']:7.2f} ms; "
      f"the index read whole: {t['BM_ReadIndexWhole']:7.2f} ms; ratio {t['BM_ScanIndexForAQuoteNumber'] / t['BM_ReadIndexWhole']:.2f}")
print(f"slot scan of the 100,000-slot quote file (markers):   {t['BM_ScanQuoteFileMarkers']:7.2f} ms; "
      f"the file read whole:  {t['BM_ReadQuoteFileWhole']:7.2f} ms; ratio {t['BM_ScanQuoteFileMarkers'] / t['BM_ReadQuoteFileWhole']:.2f}")
PY

python3 bench/quote_scan_bench.py "$build"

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

# The quote search's description search over 100,000 slots beside grep -c of the same text over
# the same file, interleaved repetitions in one run.
out=$(mktemp)
"$build/bench/quote_search_bench" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$out"
python3 - "$out" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
med = {b["run_name"].split("/")[0]: b["real_time"] for b in data["benchmarks"] if b.get("aggregate_name") == "median"}
search, grep = med["BM_DescriptionSearch"], med["BM_GrepCount"]
print(f"description search over 100,000 slots: {search:8.1f} ms (median of 5)")
print(f"grep -c of the text over the file:      {grep:8.1f} ms (median of 5)")
print(f"ratio: {search / grep:.2f} (target: within 2)")
PY
rm -f "$out"
