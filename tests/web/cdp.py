"""A small client of Chromium's DevTools protocol, over the pipe the browser opens with
--remote-debugging-pipe (file descriptors 3 and 4, JSON messages ended by a NUL byte), so it
needs nothing but Python's standard library and the browser itself.

    with Browser.launch() as b:
        page = b.new_page(1280, 720)
        page.navigate("http://localhost:8080/")
        page.wait_for("window.sgPage.firstFrameMs !== null", 60)
        page.screenshot("shot.png")
"""

import base64
import fcntl
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time


class BrowserError(RuntimeError):
    pass


def find_chromium():
    """The browser named by $SG_CHROMIUM, else chromium (or a Chrome) on PATH; None if none."""
    named = os.environ.get("SG_CHROMIUM")
    if named:
        return named if os.path.isfile(named) or shutil.which(named) else None
    for name in ("chromium", "chromium-browser", "google-chrome", "google-chrome-stable"):
        path = shutil.which(name)
        if path:
            return path
    return None


def browser_flags():
    flags = [
        "--headless=new",
        # WebGL 2 without a GPU: ANGLE on the SwiftShader software rasteriser.
        "--use-angle=swiftshader",
        "--enable-unsafe-swiftshader",
        # This machine's network is closed: no background connections that fail by the dozen.
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--disable-quic",
        "--no-first-run",
        "--no-default-browser-check",
        "--mute-audio",
        # Sound waits for the player's first touch, as on a phone.
        "--autoplay-policy=document-user-activation-required",
    ]
    # Chromium will not start as root with its sandbox; the project's players are not root.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        flags.append("--no-sandbox")
    return flags


class Browser:
    def __init__(self, proc, to_browser, from_browser, profile):
        self._proc = proc
        self._out = to_browser
        self._in = from_browser
        self._profile = profile
        self._next_id = 0
        self._lock = threading.Lock()
        self._replies = {}
        self._events = []
        self._cond = threading.Condition(self._lock)
        self._closed = False
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    @classmethod
    def launch(cls, executable=None, extra_flags=()):
        exe = executable or find_chromium()
        if not exe:
            raise BrowserError(
                "no Chromium found: install Debian's chromium (apt-get install chromium) or name "
                "the browser in SG_CHROMIUM")
        profile = tempfile.mkdtemp(prefix="sg-chromium-")
        to_r, to_w = os.pipe()  # we write, the browser reads (its fd 3)
        from_r, from_w = os.pipe()  # the browser writes (its fd 4), we read
        # Copies above 3 and 4, so that placing them there in the child clobbers neither; all of
        # these close at exec, only the two placed ones are inherited.
        high_r = fcntl.fcntl(to_r, fcntl.F_DUPFD_CLOEXEC, 10)
        high_w = fcntl.fcntl(from_w, fcntl.F_DUPFD_CLOEXEC, 10)
        args = [exe, *browser_flags(), *extra_flags, f"--user-data-dir={profile}",
                "--remote-debugging-pipe", "about:blank"]

        def child_fds():
            os.dup2(high_r, 3)
            os.dup2(high_w, 4)

        log = open(os.path.join(profile, "browser.log"), "wb")
        try:
            proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                    preexec_fn=child_fds, close_fds=False)
        except OSError as e:
            shutil.rmtree(profile, ignore_errors=True)
            raise BrowserError(f"cannot start {exe}: {e}") from e
        finally:
            log.close()
            for fd in (to_r, from_w, high_r, high_w):
                os.close(fd)
        b = cls(proc, os.fdopen(to_w, "wb", buffering=0), os.fdopen(from_r, "rb", buffering=0),
                profile)
        try:
            b.call("Browser.getVersion", timeout=30)
        except BrowserError as e:
            tail = b.log_tail()
            b.close()
            raise BrowserError(f"{exe} did not start: {e}\n{tail}") from e
        return b

    def log_tail(self, lines=20):
        try:
            with open(os.path.join(self._profile, "browser.log"), "rb") as f:
                text = f.read().decode("utf-8", "replace")
        except OSError:
            return ""
        return "\n".join(text.splitlines()[-lines:])

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        if self._proc.poll() is None:
            try:
                self.call("Browser.close", timeout=5)
            except BrowserError:
                pass
            try:
                self._proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self._proc.kill()
                self._proc.wait()
        for f in (self._out, self._in):
            try:
                f.close()
            except OSError:
                pass
        shutil.rmtree(self._profile, ignore_errors=True)

    def _read(self):
        buf = b""
        while True:
            try:
                chunk = self._in.read(65536)
            except (OSError, ValueError):
                chunk = b""
            if not chunk:
                break
            buf += chunk
            while b"\0" in buf:
                raw, buf = buf.split(b"\0", 1)
                msg = json.loads(raw)
                with self._cond:
                    if "id" in msg:
                        self._replies[msg["id"]] = msg
                    else:
                        self._events.append(msg)
                    self._cond.notify_all()
        with self._cond:
            self._closed = True
            self._cond.notify_all()

    def send(self, method, params=None, session=None):
        with self._lock:
            self._next_id += 1
            mid = self._next_id
        msg = {"id": mid, "method": method, "params": params or {}}
        if session:
            msg["sessionId"] = session
        try:
            self._out.write(json.dumps(msg).encode() + b"\0")
        except OSError as e:
            raise BrowserError(f"the browser is gone ({e})") from e
        return mid

    def call(self, method, params=None, session=None, timeout=30):
        mid = self.send(method, params, session)
        deadline = time.monotonic() + timeout
        with self._cond:
            while mid not in self._replies:
                left = deadline - time.monotonic()
                if self._closed:
                    raise BrowserError(f"the browser closed during {method}")
                if left <= 0:
                    raise BrowserError(f"no answer to {method} in {timeout} s")
                self._cond.wait(left)
            reply = self._replies.pop(mid)
        if "error" in reply:
            raise BrowserError(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def take_events(self, session=None):
        with self._cond:
            keep, out = [], []
            for e in self._events:
                (out if session is None or e.get("sessionId") == session else keep).append(e)
            self._events = keep
        return out

    def new_context(self):
        """A browser context of its own: storage, service workers and locks apart from every
        other context's (kept in memory, gone with the context)."""
        return self.call("Target.createBrowserContext")["browserContextId"]

    def dispose_context(self, context):
        try:
            self.call("Target.disposeBrowserContext", {"browserContextId": context}, timeout=30)
        except BrowserError:
            pass

    def new_page(self, width, height, touch=True, context=None):
        params = {"url": "about:blank"}
        if context:
            params["browserContextId"] = context
        target = self.call("Target.createTarget", params)["targetId"]
        session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})[
            "sessionId"]
        page = Page(self, session, target)
        page.call("Page.enable")
        page.call("Runtime.enable")
        page.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        if touch:
            page.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        return page


class Page:
    def __init__(self, browser, session, target=None):
        self.browser = browser
        self.session = session
        self.target = target
        self.console = []  # (level, text) of everything the page printed
        self.events = []  # the session's other events, in order

    def close(self):
        """Closes the tab (as a player closing it does)."""
        if self.target:
            try:
                self.browser.call("Target.closeTarget", {"targetId": self.target})
            except BrowserError:
                pass

    def crash(self):
        """Kills the tab's renderer process at once, whatever the page is doing."""
        try:
            self.call("Page.crash", timeout=5)
        except BrowserError:
            pass  # the answer dies with the renderer

    def wait_event(self, method, timeout):
        """The next event `method` of this page (taken from self.events)."""
        deadline = time.monotonic() + timeout
        while True:
            self.pump()
            for i, e in enumerate(self.events):
                if e.get("method") == method:
                    return self.events.pop(i)
            if time.monotonic() > deadline:
                raise BrowserError(f"no {method} in {timeout} s")
            time.sleep(0.005)

    def call(self, method, params=None, timeout=30):
        return self.browser.call(method, params, self.session, timeout)

    def pump(self):
        """Takes the page's events in: its console lines (kept in self.console) and errors."""
        for e in self.browser.take_events(self.session):
            m = e.get("method")
            p = e.get("params", {})
            if m == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in p["args"])
                self.console.append((p.get("type", "log"), text))
            elif m == "Runtime.exceptionThrown":
                d = p.get("exceptionDetails", {})
                text = d.get("exception", {}).get("description") or d.get("text", "")
                self.console.append(("exception", text))
            else:
                self.events.append(e)
                del self.events[:-200]

    def navigate(self, url):
        r = self.call("Page.navigate", {"url": url})
        if r.get("errorText"):
            raise BrowserError(f"cannot open {url}: {r['errorText']}")

    def evaluate(self, expression, timeout=30):
        r = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                           "awaitPromise": True}, timeout)
        if "exceptionDetails" in r:
            raise BrowserError(f"{expression}: {r['exceptionDetails'].get('text')}")
        return r.get("result", {}).get("value")

    def wait_for(self, expression, timeout, poll=0.05):
        """Waits until `expression` is truthy in the page; returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            self.pump()
            try:
                value = self.evaluate(expression)
            except BrowserError as e:
                # A page on its way to a new document answers nothing meanwhile.
                if "navigated" not in str(e) and "context" not in str(e):
                    raise
                value = None
            if value:
                return value
            if time.monotonic() > deadline:
                raise BrowserError(f"waited {timeout} s for {expression}")
            time.sleep(poll)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", {"format": "png"}, timeout=60)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd or touchCancel; points: [(id, x, y), ...], all
        fingers down after the event (the lifted ones for touchEnd)."""
        self.call("Input.dispatchTouchEvent", {
            "type": kind,
            "touchPoints": [{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                            for i, x, y in points],
        })

    SPECIAL_KEYS = {"Backspace": 8, "Tab": 9, "Enter": 13, "Escape": 27}

    def key(self, kind, key, code, text=None):
        vk = ord(key.upper()) if len(key) == 1 else self.SPECIAL_KEYS.get(key, 0)
        params = {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": vk,
                  "nativeVirtualKeyCode": vk}
        if text:
            params["text"] = text
        self.call("Input.dispatchKeyEvent", params)
