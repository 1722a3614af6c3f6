#!/usr/bin/env python3
"""HESTRIKO over a 100,000-slot quote file on a pseudo-terminal of 80 x 25 (every byte it sends is
read as a terminal would), beside `cat FILE > /dev/null` on the same file, each run repeatedly
in one session; prints the medians and their ratio."""
import os, shutil, statistics, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_terminal import PtyProgram  # noqa: E402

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

    # Both are started the same way, on a terminal of their own (cat's output going to /dev/null),
    # so that the start itself weighs the same on both sides.
    def on_terminal(argv, stdout=None):
        t = time.perf_counter()
        program = PtyProgram(argv, cwd=shop, env=env, stdout=stdout)
        program.wait_exit()
        seconds = time.perf_counter() - t
        program.close()
        return seconds * 1000

    cat, hes = [], []
    for _ in range(runs):  # interleaved, so both see the same machine
        cat.append(on_terminal(["cat", quote], stdout=subprocess.DEVNULL))
        hes.append(on_terminal([f"{bin_dir}/hestriko"]))
    purge = open(os.path.join(shop, "purge.dat"), "rb").read(10)
    c, h = statistics.median(cat), statistics.median(hes)
    size = os.path.getsize(quote) / 1e6
    print(f"quote file: {slots} slots, {size:.0f} MB; purge.dat count: {purge.decode().strip()}")
    print(f"cat FILE > /dev/null: {c:8.2f} ms (median of {runs})")
    print(f"hestriko on a pty:    {h:8.2f} ms (median of {runs})")
    print(f"ratio: {h / c:.2f} (target: within 2)")
finally:
    shutil.rmtree(work, ignore_errors=True)
