#!/usr/bin/env python3
"""The quote files of a shop of 1,000 and of one of 100,000 quotes (shoptool synth-quotes) through
the real programs on a pseudo-terminal, each step timed from its last key to the screen settled,
beside its yardstick measured in the same run, interleaved so that both see the same machine:
- the worksheet's retrieve (RQ) of the newest quote by its quote number and by its job number:
  at 100,000 slots beside the same retrieve at 1,000 slots, and beside `cat` of the quote index
  and quote files plus the start of a program that does nothing;
- the print list of every quote to the shop's file printer beside `cat` of the quote file.
Usage: quote_scan_bench.py [BUILD_DIR] [--small N] [--large N] [--runs N]"""
import argparse, os, shutil, statistics, struct, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_terminal import PtyProgram  # noqa: E402

MASTER_MENU = "F U L L   P R O D U C T I O N"
COMMAND_PROMPT = "Enter Command"
COMMAND_INPUT = (18, 45)  # where the command prompt waits for its first key
FILING_MENU = "F I L E   Q U O T E S"


def newest(shop, with_job):
    """The newest quote in use (with a job number when asked): slot, quote no, job no, customer."""
    index = open(os.path.join(shop, "QUOTEIDX.DAT"), "rb").read()
    with open(os.path.join(shop, "QUOTE.DAT"), "rb") as quotes:
        for slot in range(len(index) // 28, 0, -1):
            rec = index[(slot - 1) * 28:slot * 28]
            if struct.unpack("<h", rec[:2])[0] == 0:
                continue
            quote, job = rec[2:11].decode().strip(), rec[11:20].decode().strip()
            if with_job and not job:
                continue
            quotes.seek((slot - 1) * 640)
            customer = quotes.read(35)[10:35].decode("latin1").strip()
            return slot, quote, job, customer
    raise RuntimeError("no quote in use")


def timed(argv):
    t = time.perf_counter()
    subprocess.run(argv, check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return time.perf_counter() - t


class Suite:
    """The suite on one shop, at KORVENTA's command prompt in practice mode."""

    def __init__(self, bin_dir, shop):
        self.p = PtyProgram([os.path.join(bin_dir, "estimate"), shop], cwd=shop)
        self.p.wait_for(MASTER_MENU)
        self.to_prompt()

    def to_prompt(self):
        """From the master menu, a warning of the loaded worksheet (ESC leads to the master menu),
        the customer box or the description editor to the command prompt, in practice mode."""
        for _ in range(20):
            self.p.settle(time.perf_counter(), quiet=0.1)
            if self.p.shows(COMMAND_PROMPT) and self.p.cursor() == COMMAND_INPUT:
                return
            if self.p.shows("Description of Job") or self.p.shows("Enter Acct Then Return"):
                # The description editor, or the customer box over the master menu.
                self.p.send("\x1b")
            elif self.p.shows("M O D E    S E L E C T I O N S"):
                self.p.send("1")
            elif self.p.shows(MASTER_MENU):
                self.p.send("1")
            else:
                self.p.send("\x1b")
        raise RuntimeError("the command prompt never came")

    def retrieve(self, quote=None, job=None, answer="N", customer=""):
        m = self.p.mark()
        self.p.send("RQ\r")
        self.p.wait_for("Enter Quote #:", m)
        m = self.p.mark()
        if quote:
            self.p.send(quote + "\r")
            self.p.wait_for("Does Quote Have A Job #", m)
            m = self.p.mark()
            seconds = self.p.settle(self.p.send(answer))
        else:
            self.p.send("\r")
            time.sleep(0.05)
            seconds = self.p.settle(self.p.send(job + "\r"))
        if customer and not self.p.shows(customer[:15]):
            print(f"  note: {customer!r} was not seen on the screen after the retrieve", file=sys.stderr)
        self.to_prompt()
        return seconds

    def to_filing_menu(self):
        m = self.p.mark()
        self.p.send("\x1b")
        self.p.wait_for(MASTER_MENU, m)
        m = self.p.mark()
        self.p.send("6")
        self.p.wait_for(FILING_MENU, m)

    def print_list(self, last_slot):
        m = self.p.mark()
        self.p.send("2")
        self.p.wait_for("S=Screen List", m)
        m = self.p.mark()
        self.p.send("P")
        self.p.wait_for("Enter beginning record number:", m)
        m = self.p.mark()
        self.p.send("1\r")
        self.p.wait_for("Enter final record number:", m)
        m = self.p.mark()
        seconds = self.p.settle(self.p.send(f"{last_slot}\r"), quiet=1.0)
        if not self.p.shows(FILING_MENU):
            raise RuntimeError("the filing menu did not come back after the print list")
        return seconds

    def close(self):
        self.p.close()


def make_shop(bin_dir, work, slots):
    shop = os.path.join(work, f"shop{slots}")
    subprocess.run([f"{bin_dir}/shoptool", "init", shop], check=True, stdout=subprocess.DEVNULL)
    subprocess.run([f"{bin_dir}/shoptool", "synth-quotes", shop, str(slots), "--force"], check=True,
                   stdout=subprocess.DEVNULL)
    return shop


def median_ms(values):
    return statistics.median(values) * 1000


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", nargs="?", default="build")
    ap.add_argument("--small", type=int, default=1000)
    ap.add_argument("--large", type=int, default=100000)
    ap.add_argument("--runs", type=int, default=7)
    args = ap.parse_args()
    bin_dir = os.path.abspath(os.path.join(args.build, "bin"))
    work = tempfile.mkdtemp(prefix="est-scan-bench-")
    try:
        shops = {n: make_shop(bin_dir, work, n) for n in (args.small, args.large)}
        wanted = {n: (newest(s, False), newest(s, True)) for n, s in shops.items()}
        suites = {n: Suite(bin_dir, s) for n, s in shops.items()}
        large = shops[args.large]
        files = [os.path.join(large, "QUOTEIDX.DAT"), os.path.join(large, "QUOTE.DAT")]
        by_quote = {n: [] for n in shops}
        by_job = {n: [] for n in shops}
        yardstick = []
        for _ in range(args.runs):
            for n, suite in suites.items():
                (_, q, qjob, qcust), (_, _, job, jcust) = wanted[n]
                by_quote[n].append(suite.retrieve(quote=q, answer="Y" if qjob else "N", customer=qcust))
                by_job[n].append(suite.retrieve(job=job, customer=jcust))
            yardstick.append(timed(["cat"] + files) + timed([os.path.join(bin_dir, "est_noop")]))

        print(f"retrieve of the newest quote, key to screen settled (median of {args.runs}):")
        y = median_ms(yardstick)
        print(f"  cat of the {args.large}-slot index and quote files + an empty program start: {y:8.2f} ms")
        for label, times in (("by quote number", by_quote), ("by job number", by_job)):
            s, l = median_ms(times[args.small]), median_ms(times[args.large])
            print(f"  {label}: {args.small} slots {s:8.2f} ms, {args.large} slots {l:8.2f} ms")
            print(f"    ratio {args.large} / {args.small} slots: {l / s:.2f} (target: within 3)")
            print(f"    ratio {args.large} slots / cat + start: {l / y:.2f} (target: within 3)")

        suite = suites[args.large]
        suite.to_filing_menu()
        printer = os.path.join(large, "PRINTER.PRN")
        listing, cat = [], []
        for _ in range(args.runs):
            if os.path.exists(printer):
                os.remove(printer)
            listing.append(suite.print_list(args.large))
            cat.append(timed(["cat", files[1]]))
        lines = open(printer, "rb").read().count(b"\r\n")
        lm, cm = median_ms(listing), median_ms(cat)
        print(f"print list of slots 1-{args.large} to the file printer ({lines} lines), median of {args.runs}:")
        print(f"  cat of the quote file: {cm:8.2f} ms; print list: {lm:8.2f} ms")
        print(f"  ratio: {lm / cm:.2f} (target: within 3)")
        for s in suites.values():
            s.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
