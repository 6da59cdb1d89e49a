"""The game as the bot sees it: a running storegame fed scenario commands on standard input.

Commands go one a line; the game answers only `print` and `dump` (one line each) and a failed
command (two lines, then it exits). Every question is therefore answered in order, and a batch
of questions is read back as a list.
"""

import collections
import json
import subprocess


class GameError(Exception):
    """The game refused a command, died, or answered something the bot cannot read."""


class Game:
    def __init__(self, exe, args, log_path, window=False, env=None):
        self.exe = exe
        self.args = list(args)
        self.window = window
        self.log_path = log_path
        self.log = open(log_path, "w")
        cmd = [exe] + ([] if window else ["--headless"]) + self.args + ["--script", "-"]
        self.proc = subprocess.Popen(
            cmd,
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            stderr=self.log,
            text=True,
            bufsize=1,
            env=env,
        )
        self.sent = collections.deque(maxlen=40)  # the last commands, for failure reports
        self.lines_sent = 0
        self.commands = 0
        # A tap lands on whatever the screen shows there, as a finger's does: this clears what
        # may have come up over the game (an offer, a message) right before each tap.
        self.before_tap = None

    # -- talking -----------------------------------------------------------------------------

    def _write(self, lines):
        text = "".join(l + "\n" for l in lines)
        for l in lines:
            self.lines_sent += 1
            self.sent.append((self.lines_sent, l))
        self.commands += len(lines)
        try:
            self.proc.stdin.write(text)
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            self._died("the game stopped reading commands")

    def _readline(self):
        line = self.proc.stdout.readline()
        if line == "":
            self._died("the game ended")
        line = line.rstrip("\n")
        if line.startswith("FAILED line "):
            detail = self.proc.stdout.readline().strip()
            raise GameError("the game refused a command: %s / %s\n%s" % (line, detail, self.recent()))
        return line

    def _died(self, what):
        try:
            rc = self.proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            rc = None
        raise GameError("%s (exit code %s); last log lines:\n%s\n%s" % (
            what, rc, self.log_tail(), self.recent()))

    def recent(self):
        return "last commands:\n" + "\n".join("  %5d %s" % s for s in list(self.sent)[-12:])

    def log_tail(self, n=15):
        self.log.flush()
        try:
            with open(self.log_path, errors="replace") as f:
                return "".join(collections.deque(f, maxlen=n))
        except OSError:
            return ""

    def do(self, *commands):
        """Sends commands that answer nothing (they run in order, frames pass as they say)."""
        batch = []
        for c in commands:
            if c.startswith("tap") and self.before_tap:
                self._write(batch)
                batch = []
                self.before_tap()
            batch.append(c)
        self._write(batch)

    def ask(self, *queries):
        """Sends `print` questions (without the word print) and returns their answers."""
        self._write(["print " + q for q in queries])
        return [self._readline() for _ in queries]

    def ask1(self, query):
        return self.ask(query)[0]

    def dump(self, ref):
        self._write(["dump " + ref])
        return json.loads(self._readline())

    def sync(self):
        """Waits until the game has run everything sent so far."""
        self.ask("objects")

    # -- typed questions ---------------------------------------------------------------------

    def num(self, query):
        v = self.ask1(query)
        try:
            return float(v)
        except ValueError:
            raise GameError("'%s' reads '%s', not a number\n%s" % (query, v, self.recent()))

    def nums(self, *queries):
        out = []
        for q, v in zip(queries, self.ask(*queries)):
            try:
                out.append(float(v))
            except ValueError:
                raise GameError("'%s' reads '%s', not a number" % (q, v))
        return out

    def flag(self, query):
        return self.ask1(query) == "true"

    def visible(self, ref):
        return self.ask1("visible " + ref) == "true"

    def wait_until(self, query, want, timeout, step=0.25, what=None):
        """Lets game time pass in steps until `query` answers `want`; fails after `timeout` s."""
        t = 0.0
        while True:
            if self.ask1(query) == want:
                return t
            if t >= timeout:
                raise GameError("waited %.1f s of game time for %s (%s == %s)\n%s" % (
                    timeout, what or query, query, want, self.recent()))
            self.do("wait %g" % step)
            t += step

    def close(self):
        if self.proc.poll() is None:
            try:
                self.proc.stdin.write("quit\n")
                self.proc.stdin.close()
            except OSError:
                pass
        try:
            rc = self.proc.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            rc = self.proc.wait()
        self.log.close()
        return rc
