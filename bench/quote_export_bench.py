#!/usr/bin/env python3
"""shoptool quotes on a shop of 100,000 quote slots beside cat of its quote file, the two run
interleaved so that both see the same machine (and the same page cache): the export reads the
quote file and the quote detail file, writes one line per live quote, and is to stay within 3
times the time cat takes to read the quote file alone."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
slots = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
runs = 21
bin_dir = os.path.abspath(os.path.join(build, "bin"))
work = tempfile.mkdtemp(prefix="est-quote-export-bench-")
try:
    shop = os.path.join(work, "shop")
    subprocess.run([f"{bin_dir}/shoptool", "init", shop], check=True, stdout=subprocess.DEVNULL)
    subprocess.run([f"{bin_dir}/shoptool", "synth-quotes", shop, str(slots), "--force"], check=True,
                   stdout=subprocess.DEVNULL)
    quote_file = os.path.join(shop, "QUOTE.DAT")

    def timed(argv):
        t = time.perf_counter()
        subprocess.run(argv, check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        return (time.perf_counter() - t) * 1000

    cat, csv, json = [], [], []
    timed(["cat", quote_file])  # the files into the page cache, as for every run after
    timed([f"{bin_dir}/shoptool", "quotes", shop])
    for _ in range(runs):
        cat.append(timed(["cat", quote_file]))
        csv.append(timed([f"{bin_dir}/shoptool", "quotes", shop, "--csv"]))
        json.append(timed([f"{bin_dir}/shoptool", "quotes", shop, "--json"]))
    c, e, j = statistics.median(cat), statistics.median(csv), statistics.median(json)
    print(f"cat of the quote file ({slots} slots):   {c:8.2f} ms (median of {runs})")
    print(f"shoptool quotes --csv:                  {e:8.2f} ms (median of {runs})")
    print(f"shoptool quotes --json:                 {j:8.2f} ms (median of {runs})")
    print(f"ratio csv: {e / c:.2f}, json: {j / c:.2f} (target: within 3)")
finally:
    shutil.rmtree(work, ignore_errors=True)
