#!/usr/bin/env python3
"""HESTRIKO over a 100,000-slot quote file beside `cat FILE > /dev/null` on the same file,
each run repeatedly in one session; prints the medians and their ratio."""
import os, shutil, statistics, subprocess, sys, tempfile, time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
slots = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
runs = 11
bin_dir = os.path.abspath(os.path.join(build, "bin"))
work = tempfile.mkdtemp(prefix="est-hestriko-bench-")
try:
    shop = os.path.join(work, "shop")
    subprocess.run([f"{bin_dir}/shoptool", "init", shop], check=True, stdout=subprocess.DEVNULL)
    subprocess.run([f"{bin_dir}/shoptool", "synth-quotes", shop, str(slots), "--force"], check=True,
                   stdout=subprocess.DEVNULL)
    # HESTRIKO ends by starting the worksheet program of path item 3; here that is a program
    # that ends, mapped in this workstation's own settings (the suite's own programs never are).
    spec = os.path.join(shop, "drvespec.dat")
    lines = open(spec, "rb").read().split(b"\r\n")
    lines[3] = b"C:\\DONE.EXE"
    open(spec, "wb").write(b"\r\n".join(lines))
    config = os.path.join(work, "config")
    os.makedirs(os.path.join(config, "estsuite"))
    with open(os.path.join(config, "estsuite", "estsuite.cfg"), "w") as cfg:
        cfg.write("program.DONE = /bin/true\n")
    quote = os.path.join(shop, "QUOTE.DAT")
    env = dict(os.environ, ESTSUITE_STATE=os.path.join(work, "state.bin"), XDG_CONFIG_HOME=config)

    def timed(argv, stdout):
        t = time.perf_counter()
        subprocess.run(argv, cwd=shop, env=env, stdin=subprocess.DEVNULL, stdout=stdout,
                       stderr=subprocess.DEVNULL)
        return (time.perf_counter() - t) * 1000

    cat, hes = [], []
    with open(os.devnull, "wb") as null:
        for _ in range(runs):  # interleaved, so both see the same machine
            cat.append(timed(["cat", quote], null))
            hes.append(timed([f"{bin_dir}/hestriko"], null))
    purge = open(os.path.join(shop, "purge.dat"), "rb").read(10)
    c, h = statistics.median(cat), statistics.median(hes)
    size = os.path.getsize(quote) / 1e6
    print(f"quote file: {slots} slots, {size:.0f} MB; purge.dat count: {purge.decode().strip()}")
    print(f"cat FILE > /dev/null: {c:8.2f} ms (median of {runs})")
    print(f"hestriko:             {h:8.2f} ms (median of {runs})")
    print(f"ratio: {h / c:.2f} (target: within 2)")
finally:
    shutil.rmtree(work, ignore_errors=True)
