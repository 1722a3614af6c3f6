"""A program of the suite on a pseudo-terminal of 80 x 25, as on a workstation: keys are written
to it, and everything it sends is read at once and kept with the time it arrived, so that a step
can be timed from its key to the moment the screen settled (the last byte before a quiet spell)."""
import fcntl, os, re, struct, subprocess, termios, threading, time

_ESCAPES = re.compile(rb"\x1b\[[0-9;?]*[ -/]*[@-~]|\x1b\][^\x07]*\x07|\x1b[()][0-9A-Za-z]|\x1b[=>78]")


def visible_text(data):
    """What the bytes show, roughly: escape sequences dropped, UTF-8 decoded."""
    return _ESCAPES.sub(b"", data).decode("utf-8", "replace")


class Screen:
    """The 80 x 25 screen the bytes draw, for the sequences curses sends to an xterm: cursor
    addressing and moves, erasing, repeating, inserting and deleting characters."""

    def __init__(self, rows=25, cols=80):
        self.rows, self.cols = rows, cols
        self.cells = [[" "] * cols for _ in range(rows)]
        self.r = self.c = 0
        self.last = " "
        self.pending = b""

    def text(self):
        return "\n".join("".join(row) for row in self.cells)

    def _put(self, ch):
        if self.c >= self.cols:
            self.c = 0
            self.r = min(self.r + 1, self.rows - 1)
        self.cells[self.r][self.c] = ch
        self.last = ch
        self.c += 1

    def _csi(self, params, final):
        nums = [int(x) if x.isdigit() else 0 for x in params.lstrip("?").split(";")] if params else []
        n = nums[0] if nums and nums[0] > 0 else 1
        r, c = self.r, self.c
        if final in "Hf":
            self.r = (nums[0] if nums and nums[0] else 1) - 1
            self.c = (nums[1] if len(nums) > 1 and nums[1] else 1) - 1
        elif final == "G":
            self.c = n - 1
        elif final == "d":
            self.r = n - 1
        elif final == "A":
            self.r = max(0, r - n)
        elif final == "B":
            self.r = min(self.rows - 1, r + n)
        elif final == "C":
            self.c = min(self.cols - 1, c + n)
        elif final == "D":
            self.c = max(0, c - n)
        elif final == "K":
            mode = nums[0] if nums else 0
            span = range(c, self.cols) if mode == 0 else range(0, c + 1) if mode == 1 else range(self.cols)
            for x in span:
                self.cells[r][x] = " "
        elif final == "J":
            mode = nums[0] if nums else 0
            if mode == 0:
                self._csi("", "K")
                for y in range(r + 1, self.rows):
                    self.cells[y] = [" "] * self.cols
            else:
                self.cells = [[" "] * self.cols for _ in range(self.rows)]
        elif final == "X":
            for x in range(c, min(self.cols, c + n)):
                self.cells[r][x] = " "
        elif final == "b":
            for _ in range(n):
                self._put(self.last)
        elif final == "@":
            row = self.cells[r]
            self.cells[r] = (row[:c] + [" "] * n + row[c:])[: self.cols]
        elif final == "P":
            row = self.cells[r]
            self.cells[r] = row[:c] + row[c + n:] + [" "] * n
        self.r = max(0, min(self.rows - 1, self.r))
        self.c = max(0, min(self.cols - 1, self.c))

    def feed(self, data):
        data = self.pending + data
        self.pending = b""
        i = 0
        while i < len(data):
            b = data[i]
            if b == 0x1B:
                m = _ESCAPES.match(data, i)
                if not m:
                    if len(data) - i < 32 and b"\x07" not in data[i:]:
                        self.pending = data[i:]  # the rest of it is still to come
                        return
                    i += 2  # a sequence this screen does not know: its first two bytes go
                    continue
                seq = m.group().decode("latin1")
                if seq.startswith("\x1b[") and seq[-1] not in "m":
                    self._csi(seq[2:-1], seq[-1])
                i = m.end()
            elif b == 0x0D:
                self.c = 0
                i += 1
            elif b == 0x0A:
                self.r = min(self.r + 1, self.rows - 1)
                i += 1
            elif b == 0x08:
                self.c = max(0, self.c - 1)
                i += 1
            elif b < 0x20:
                i += 1
            else:
                length = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
                if i + length > len(data):
                    self.pending = data[i:]
                    return
                self._put(data[i:i + length].decode("utf-8", "replace"))
                i += length


class PtyProgram:
    def __init__(self, argv, cwd, env=None, stdout=None):
        """stdout: where the program's standard output goes instead of the terminal (a yardstick
        started the same way as the program it stands beside)."""
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = dict(env or os.environ)
        env.setdefault("TERM", "xterm-256color")

        def controlling_terminal():
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.proc = subprocess.Popen(argv, cwd=cwd, env=env, stdin=slave,
                                     stdout=slave if stdout is None else stdout, stderr=slave,
                                     start_new_session=True, preexec_fn=controlling_terminal)
        os.close(slave)
        self.master = master
        self.lock = threading.Lock()
        self.data = bytearray()
        self.screen = Screen()
        self.last_arrival = time.perf_counter()
        self.closed = False
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                chunk = b""
            now = time.perf_counter()
            with self.lock:
                if not chunk:
                    self.closed = True
                    return
                self.data += chunk
                self.screen.feed(chunk)
                self.last_arrival = now

    def mark(self):
        """A place in the output; text is looked for after it."""
        with self.lock:
            return len(self.data)

    def send(self, keys):
        """Writes the keys and returns the time just before they went."""
        if isinstance(keys, str):
            keys = keys.encode("latin1")
        t = time.perf_counter()
        os.write(self.master, keys)
        return t

    def since(self, mark):
        with self.lock:
            return bytes(self.data[mark:])

    def cursor(self):
        """The cursor's row and column, from 1."""
        with self.lock:
            return self.screen.r + 1, self.screen.c + 1

    def shows(self, text):
        with self.lock:
            return text in self.screen.text()

    def wait_for(self, text, mark=0, timeout=30.0):
        """Until the screen shows the text (and, when a mark is given, something came since)."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.shows(text) and len(self.since(mark)) > 0:
                return True
            if self.closed:
                break
            time.sleep(0.002)
        with self.lock:
            shown = self.screen.text()
        raise RuntimeError(f"never saw {text!r}; the screen:\n{shown}")

    def settle(self, sent_at, quiet=0.3, timeout=900.0):
        """Waits until nothing came for `quiet` seconds; returns the seconds from `sent_at` to the
        last byte that came (0 when none did)."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            with self.lock:
                last = self.last_arrival
            if time.perf_counter() - max(last, sent_at) >= quiet:
                return max(0.0, last - sent_at)
            time.sleep(0.005)
        raise RuntimeError("the screen never settled")

    def wait_exit(self, timeout=60.0):
        self.proc.wait(timeout=timeout)
        self.reader.join(timeout=5)
        return self.proc.returncode

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        try:
            os.close(self.master)
        except OSError:
            pass
