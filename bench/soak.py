#!/usr/bin/env python3
"""The shared-shop soak: 8 workstations (processes) saving new quotes, saving retrieved quotes
over, purging and rebuilding the free-slot list on one shop of 100,000 quotes for 60 s, then
`shoptool check` on the shop. Prints the saves per second, the share of tries refused with
"File In Use", and the check's verdict.

    bench/soak.py [BUILD_DIR] [SECONDS] [STATIONS] [QUOTES]
"""
import os, re, shutil, subprocess, sys, tempfile, time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 60
stations = int(sys.argv[3]) if len(sys.argv) > 3 else 8
quotes = int(sys.argv[4]) if len(sys.argv) > 4 else 100000
bin_dir = os.path.abspath(os.path.join(build, "bin"))
# SOAK_STATION: another build's station program, to soak its saves on the same shop.
station = os.environ.get("SOAK_STATION") or os.path.abspath(os.path.join(build, "bench", "est_soak_station"))

work = tempfile.mkdtemp(prefix="est-soak-")
try:
    shop = os.path.join(work, "shop")
    quiet = dict(stdout=subprocess.DEVNULL, check=True)
    subprocess.run([f"{bin_dir}/shoptool", "init", shop], **quiet)
    subprocess.run([f"{bin_dir}/shoptool", "synth-quotes", shop, str(quotes), "--force"], **quiet)
    # The synthesized purged slots go on the free-slot list, as HESTRIKO lists them; HESTRIKO then
    # starts path item 3, here a program that ends (mapped in this workstation's own settings).
    spec = os.path.join(shop, "drvespec.dat")
    lines = open(spec, "rb").read().split(b"\r\n")
    lines[3] = b"C:\\DONE.EXE"
    open(spec, "wb").write(b"\r\n".join(lines))
    config = os.path.join(work, "config")
    os.makedirs(os.path.join(config, "estsuite"))
    with open(os.path.join(config, "estsuite", "estsuite.cfg"), "w") as cfg:
        cfg.write("program.DONE = /bin/true\n")
    env = dict(os.environ, XDG_CONFIG_HOME=config, ESTSUITE_STATE=os.path.join(work, "state.bin"))
    subprocess.run([f"{bin_dir}/hestriko"], cwd=shop, env=env, stdin=subprocess.DEVNULL, **quiet)
    before = subprocess.run([f"{bin_dir}/shoptool", "check", shop], capture_output=True, text=True)
    if before.returncode != 0:
        sys.exit("the shop is not sound before the soak:\n" + before.stdout + before.stderr)

    started = time.perf_counter()
    runs = [subprocess.Popen([station, shop, str(seconds), str(n)], stdout=subprocess.PIPE, text=True)
            for n in range(1, stations + 1)]
    outputs = [p.communicate()[0] for p in runs]
    elapsed = time.perf_counter() - started
    failed = [p.returncode for p in runs if p.returncode != 0]

    totals = {}
    pattern = re.compile(r"saves (\d+) of (\d+) attempts, (\d+) met File In Use, File In Use (\d+), "
                         r"over (\d+) \(stale (\d+)\), purges (\d+) \(File In Use (\d+)\), rebuilds (\d+), "
                         r"errors (\d+)")
    keys = ["saves", "attempts", "met", "refused", "overs", "stale", "purges", "purgeRefused", "rebuilds",
            "errors"]
    for out in outputs:
        m = pattern.search(out)
        if not m:
            sys.exit("a station gave no counts: " + out)
        for k, v in zip(keys, m.groups()):
            totals[k] = totals.get(k, 0) + int(v)
    check = subprocess.run([f"{bin_dir}/shoptool", "check", shop], capture_output=True, text=True)

    tries = totals["saves"] + totals["refused"]
    print(f"soak: {stations} stations for {seconds:.0f} s on {quotes} quotes ({elapsed:.1f} s in all)")
    print(f"saves: {totals['saves']} ({totals['overs']} over a retrieved quote, {totals['stale']} of them "
          f"found their slot taken and went in as new), purges {totals['purges']}, rebuilds {totals['rebuilds']}")
    print(f"saves per second: {totals['saves'] / seconds:.1f}")
    print(f"saves that met File In Use: {totals['met']} of {totals['attempts']} "
          f"({100.0 * totals['met'] / max(totals['attempts'], 1):.2f} %)")
    print(f"save tries refused with File In Use (each refused try, retried after 0.5-2 ms): {totals['refused']} "
          f"of {tries} ({100.0 * totals['refused'] / max(tries, 1):.2f} %)")
    print(f"errors other than File In Use: {totals['errors']}; stations failed: {len(failed)}")
    print("shoptool check: " + check.stdout.strip().splitlines()[-1] if check.stdout else check.stderr)
    if check.returncode != 0 or failed or totals["errors"]:
        print(check.stdout)
        sys.exit(1)
finally:
    shutil.rmtree(work, ignore_errors=True)
