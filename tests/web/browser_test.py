#!/usr/bin/env python3
"""The browser test: Debian's Chromium, headless with WebGL 2 on its software rasteriser, plays
the built page (build/web/page) served on localhost, driven over its DevTools protocol.

    browser_test.py --page DIR --png-check PATH [--out DIR] [--only NAME]

Each case opens the page in a new tab and checks what a player would see. When the browser
cannot start, the test fails and says why. Prints what it measured and ends with the plain
"N passed, N failed" line.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import fetch_links  # noqa: E402
import lifecycle  # noqa: E402
import offline  # noqa: E402
import saves  # noqa: E402
import touch_play  # noqa: E402
from cdp import Browser, BrowserError  # noqa: E402

WIDTH, HEIGHT = 1280, 720


class CaseFailed(AssertionError):
    pass


class Server:
    """tools/web/serve.py on a free loopback port, with the test's scripts under /tests/ (and the
    fault tests', the scenarios' and the measured runs' under /faults/, /scenarios/, /perf/)."""

    def __init__(self, page_dir, port=0):
        self.port_file = tempfile.mktemp(prefix="sg-serve-port-")
        self.proc = subprocess.Popen(
            [sys.executable, os.path.join(ROOT, "tools", "web", "serve.py"), "--dir", page_dir,
             "--bind", "127.0.0.1", "--port", str(port), "--port-file", self.port_file,
             "--mount", "/tests/=" + os.path.join(HERE, "scripts"),
             "--mount", "/faults/=" + os.path.join(ROOT, "tests", "faults"),
             "--mount", "/scenarios/=" + os.path.join(ROOT, "tests", "scenarios"),
             "--mount", "/perf/=" + os.path.join(ROOT, "tools", "perf")],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        deadline = time.monotonic() + 20
        while not os.path.exists(self.port_file) or not open(self.port_file).read():
            if self.proc.poll() is not None or time.monotonic() > deadline:
                err = self.proc.stderr.read().decode() if self.proc.poll() is not None else ""
                raise RuntimeError("the page server did not start: " + err)
            time.sleep(0.05)
        self.base = f"http://127.0.0.1:{int(open(self.port_file).read())}/"

    def stop(self):
        self.proc.terminate()
        try:
            self.proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        if os.path.exists(self.port_file):
            os.remove(self.port_file)


class Run:
    def __init__(self, args, browser, server):
        self.args = args
        self.browser = browser
        self.server = server
        self.figures = []
        self.context = None  # the case's browser context (None: the browser's own, on disk)

    def open(self, query, name, base=None):
        """A new tab on the page with `query`; waits for the game's first frame."""
        page = self.browser.new_page(WIDTH, HEIGHT, context=self.context)
        page.name = name
        start = time.monotonic()
        page.navigate((base or self.server.base) + ("?" + query if query else ""))
        self.wait_started(page)
        page.opened_in = time.monotonic() - start
        return page

    def wait_started(self, page):
        """Waits for the game's first frame in `page` (opened or reloaded)."""
        try:
            page.wait_for("window.sgPage && (sgPage.firstFrameMs !== null || sgPage.error)", 90)
        finally:
            self.save_console(page)
        error = page.evaluate("sgPage.error")
        if error:
            raise CaseFailed(f"the page says: {error}")
        page.first_frame_ms = page.evaluate("sgPage.firstFrameMs")

    def frames(self, page, n):
        """Lets the page draw `n` more animation frames."""
        page.evaluate("new Promise((done) => { let left = %d; const f = () => "
                      "(--left <= 0 ? done(true) : requestAnimationFrame(f)); "
                      "requestAnimationFrame(f); })" % n, timeout=120)

    def save_console(self, page):
        page.pump()
        path = os.path.join(self.args.out, f"console-{page.name}.txt")
        with open(path, "w", encoding="utf-8") as f:
            for level, text in page.console:
                f.write(f"[{level}] {text}\n")

    def check_no_errors(self, page):
        self.save_console(page)
        bad = [t for level, t in page.console if level in ("exception", "error")]
        if bad:
            raise CaseFailed("the page reported errors: " + " | ".join(bad[:3]))

    def png_check(self, png, *rect):
        r = subprocess.run([self.args.png_check, png, *map(str, rect)], capture_output=True,
                           text=True)
        print("   " + (r.stdout.strip() or r.stderr.strip()))
        if r.returncode != 0:
            raise CaseFailed(f"{png} does not show the store: {r.stderr.strip()}")


def case_store_drawn(run):
    """The gameplay scene of a new game draws with WebGL 2: the room, the HUD's cash chip."""
    page = run.open("scene=GamePlay_Manager&seed=1", "store")
    run.frames(page, 30)
    png = os.path.join(run.args.out, "store.png")
    page.screenshot(png)
    run.png_check(png)
    gl = [t for _, t in page.console if "OpenGL" in t]
    if not any("OpenGL ES 3.0" in t for t in gl):
        raise CaseFailed("no WebGL 2 context was reported: " + " | ".join(gl))
    run.check_no_errors(page)
    run.figures.append(f"first frame {page.first_frame_ms:.0f} ms after navigation")


def case_page_still(run):
    """A phone held upright gets the "turn your phone" card, held sideways the game alone; the
    page never scrolls; the full-screen button is there."""
    page = run.open("scene=GamePlay_Manager&seed=1", "page")
    turn = "getComputedStyle(document.getElementById('turn')).display"
    shown = page.evaluate(turn)
    if shown != "none":
        raise CaseFailed(f"the turn card shows in landscape (display {shown})")
    page.call("Emulation.setDeviceMetricsOverride",
              {"width": 400, "height": 800, "deviceScaleFactor": 1, "mobile": True})
    run.frames(page, 5)
    shown = page.evaluate(turn)
    if shown == "none":
        raise CaseFailed("a phone held upright is not asked to turn")
    page.screenshot(os.path.join(run.args.out, "portrait.png"))
    page.call("Emulation.setDeviceMetricsOverride",
              {"width": 800, "height": 400, "deviceScaleFactor": 1, "mobile": True})
    run.frames(page, 5)
    size = page.evaluate("[document.getElementById('canvas').width, "
                         "document.getElementById('canvas').height]")
    if size != [800, 400]:
        raise CaseFailed(f"the canvas did not follow the window: {size}")
    scroll = page.evaluate("[document.scrollingElement.scrollWidth, "
                           "document.scrollingElement.scrollHeight]")
    if scroll[0] > 800 or scroll[1] > 400:
        raise CaseFailed(f"the page can scroll: {scroll}")
    if page.evaluate("getComputedStyle(document.getElementById('fullscreen')).display") == "none":
        raise CaseFailed("no full-screen button")
    run.check_no_errors(page)


def case_store_name_typed(run):
    """The store's name typed at the name board through the page's text box (a phone's
    keyboard)."""
    page = run.open("scene=GamePlay_Manager&seed=1&fixed-step&script=-", "name")
    try:
        touch_play.name_the_store(run, page, "Rosa's Rags")
    except touch_play.PlayFailed as e:
        page.screenshot(os.path.join(run.args.out, "name-failed.png"))
        raise CaseFailed(str(e)) from e
    run.check_no_errors(page)


def case_settings_by_touch(run):
    """The settings panel in the page by touch: opened from the pause panel, the left-handed
    layout and a slower touch look chosen with taps and a drag of the slider, applied at once and
    stored; the store drawn with the stick on the right."""
    page = run.open("scene=GamePlay_Manager&seed=1&script=-", "settings")
    game = touch_play.PageGame(page)
    fingers = touch_play.Fingers(run, page)
    try:
        touch_play.expect(game, "screen WalkStick", "170 550")
        for ref in ("PauseButton", "PauseSettingsButton", "TabControls", "LeftHanded/Option1"):
            fingers.tap(game.point(ref))
        touch_play.expect(game, "key pref_leftHanded", "1")
        # The look speed's slider: a finger down on its middle, dragged past its left end.
        x, y = game.point("TouchLookSpeed/Slider")
        fingers.drag((x, y), (x - 300.0, y))
        touch_play.expect(game, "key pref_touchLookSpeed", "25")
        touch_play.expect(game, "text TouchLookSpeed/Value", "25%")
        for ref in ("SettingsClose", "ResumeButton"):
            fingers.tap(game.point(ref))
        touch_play.expect(game, "visible PausePanel", "false")
        touch_play.expect(game, "screen WalkStick", "1110 550")
        touch_play.expect(game, "screen KeyE", "100 620")
    except touch_play.PlayFailed as e:
        page.screenshot(os.path.join(run.args.out, "settings-failed.png"))
        raise CaseFailed(str(e)) from e
    png = os.path.join(run.args.out, "left-handed.png")
    page.screenshot(png)
    run.png_check(png)
    run.check_no_errors(page)


def clear_site(run):
    """Empties the site's storage in the browser's own context (the saved game, the settings,
    the offline cache and its worker), as a player's "clear site data" does."""
    page = run.browser.new_page(320, 240, touch=False)  # the call is a page's, not the browser's
    try:
        page.call("Storage.clearDataForOrigin",
                  {"origin": run.server.base.rstrip("/"), "storageTypes": "all"})
    finally:
        page.close()


CASES = [
    ("store_drawn", case_store_drawn),
    ("page_still", case_page_still),
    ("store_name_typed", case_store_name_typed),
    ("progress_kept", saves.case_progress_kept),
    ("writes_survive_stops", saves.case_writes_survive_stops),
    ("storage_refused", saves.case_storage_refused),
    ("damaged_store", saves.case_damaged_store),
    ("second_tab", saves.case_second_tab),
    ("config_answers", fetch_links.case_config_answers),
    ("link_new_tab", fetch_links.case_link_new_tab),
    ("sound_and_hidden", lifecycle.case_sound_and_hidden),
    ("hidden_saves", lifecycle.case_hidden_saves),
    ("offline_second_visit", offline.case_offline_second_visit),
    ("settings_by_touch", case_settings_by_touch),
]
# The plays by touch walk and turn as a finger does; one that goes astray once gets a second go.
RETRIED = {"progress_kept"}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--page", default=os.path.join(ROOT, "build", "web", "page"))
    ap.add_argument("--png-check", default=os.path.join(ROOT, "build", "release", "tests",
                                                         "sg_png_check"))
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "web-test"))
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "release", "storegame"),
                    help="the desktop game, which judges the saved games the page leaves")
    ap.add_argument("--only", action="append", default=[])
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for need, what in ((os.path.join(args.page, "index.html"), "the page (./dev web)"),
                       (args.png_check, "the screenshot checker (./dev build)"),
                       (args.game, "the desktop game (./dev build)")):
        if not os.path.exists(need):
            print(f"browser test FAILED: {what} is missing: {need}")
            print("0 passed, 1 failed")
            return 1

    server = Server(args.page)
    try:
        try:
            browser = Browser.launch()
        except BrowserError as e:
            print(f"browser test FAILED: the browser cannot start: {e}")
            print("0 passed, 1 failed")
            return 1
        with browser:
            run = Run(args, browser, server)
            passed = failed = 0
            for name, case in CASES:
                if args.only and name not in args.only:
                    continue
                t0 = time.monotonic()
                # Each case in a browser context of its own: its saved game, service worker and
                # lock are its own.
                context = run.context = browser.new_context()
                try:
                    try:
                        case(run)
                    except (CaseFailed, BrowserError) as e:
                        if name not in RETRIED:
                            raise
                        # A play that went astray is said loudly, with what
                        # it saw, and played again in a new tab.
                        print(f"FLAKY {name}, played again: {e}")
                        # From nothing: the site's storage as the first try found it.
                        clear_site(run)
                        case(run)
                    passed += 1
                    print(f"ok   {name} ({time.monotonic() - t0:.1f} s)")
                except (AssertionError, BrowserError) as e:
                    failed += 1
                    print(f"FAIL {name}: {e}")
                except Exception:  # a fault of the test itself still fails the run
                    failed += 1
                    print(f"FAIL {name}:\n{traceback.format_exc()}")
                finally:
                    browser.dispose_context(context)
            for f in run.figures:
                print("figure: " + f)
    finally:
        server.stop()
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 and passed > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
