"""The page's configuration fetch and links: the ads configuration comes through the browser's
fetch with the desktop's rules (a JSON object, status 200, at most 64 KB, within 3 s, no
redirects), a good answer is cached in the saved game, and a hostile or missing one leaves the
cache or the defaults while the game plays on; a link opens in a new tab that has no hold on
the game's page."""

import http.server
import json
import threading
import time

from touch_play import Fingers, PageGame


class CaseFailed(AssertionError):
    pass


GOOD = {"_adsEnabler": True, "Banner_Enabler": True}


class ConfigServer:
    """Another site that answers the page's configuration requests (allowing it by CORS, but
    for /no-cors), well or badly, by path."""

    ANSWERS = {
        "/good": (200, json.dumps(GOOD)),
        "/not-json": (200, "<html>the ads server is down</html>"),
        "/array": (200, "[true, false]"),
        "/huge": (200, json.dumps({"_adsEnabler": True, "pad": "x" * 70000})),
        "/missing": (404, "not here"),
        "/no-cors": (200, json.dumps(GOOD)),
    }

    def __init__(self):
        answers = self.ANSWERS

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                if self.path == "/slow":
                    time.sleep(4.5)
                    status, body = 200, json.dumps(GOOD)
                elif self.path == "/redirect":
                    self.send_response(302)
                    self.send_header("Location", "/good")
                    self.send_header("Access-Control-Allow-Origin", "*")
                    self.end_headers()
                    return
                else:
                    status, body = answers.get(self.path, (404, "no"))
                data = body.encode()
                self.send_response(status)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(data)))
                if self.path != "/no-cors":
                    self.send_header("Access-Control-Allow-Origin", "*")
                self.end_headers()
                try:
                    self.wfile.write(data)
                except OSError:
                    pass  # the page gave up on it

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        self.base = "http://127.0.0.1:%d" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def config_line(page, seconds=10):
    """The game's log line saying where its ads configuration came from."""
    deadline = time.monotonic() + seconds
    while True:
        page.pump()
        for _, text in page.console:
            if "remote config: no server answer" in text or \
                    "ads: configuration from the server" in text:
                return text
        if time.monotonic() > deadline:
            raise CaseFailed("no log line about the configuration in %d s" % seconds)
        time.sleep(0.1)


def case_config_answers(run):
    """The configuration from another site: a good answer turns the ads on and is cached; then
    answers that are not JSON, not an object, too long, too slow, not found, a redirect, one
    the other site does not allow this page to read, and no server at all: each is logged with
    its reason, the cache answers, and the game plays on. In a fresh browser the defaults
    answer."""
    server = ConfigServer()
    try:
        cases = [
            ("good", "ads: configuration from the server; ads on"),
            ("not-json", "(not JSON); using the cache"),
            ("array", "(not a JSON object); using the cache"),
            ("huge", "(answer longer than 65536 bytes); using the cache"),
            ("slow", "(timed out after 3000 ms); using the cache"),
            ("missing", "(HTTP status 404); using the cache"),
            ("redirect", "(a redirect (not followed)); using the cache"),
            ("no-cors", "(no answer (Failed to fetch)); using the cache"),
        ]
        down = "http://127.0.0.1:9/config"  # nothing listens there
        seen = []
        for path, want in cases + [(None, "(no answer (Failed to fetch)); using the cache")]:
            address = server.base + "/" + path if path else down
            page = run.open("scene=GamePlay_Manager&seed=3&script=-&remote-config=" + address,
                            "config-" + (path or "down"))
            line = config_line(page)
            if want not in line:
                raise CaseFailed("the answer %s is logged as %r, not with %r" %
                                 (path or "of no server", line, want))
            game = PageGame(page)
            t = float(game.ask("time"))
            run.frames(page, 10)
            if float(game.ask("time")) <= t:
                raise CaseFailed("the game stands still after the answer %s" % path)
            run.check_no_errors(page)
            page.evaluate("sgStore.idle(5000)")
            page.close()
            seen.append(line[line.find("remote config"):] if path != "good" else line)
        # A browser with no cache yet: the defaults.
        context = run.context
        run.context = run.browser.new_context()
        try:
            page = run.open("scene=GamePlay_Manager&seed=3&script=-&remote-config=" +
                            server.base + "/not-json", "config-fresh")
            line = config_line(page)
            if "(not JSON); using the defaults" not in line:
                raise CaseFailed("with no cache a bad answer is logged as %r" % line)
            page.close()
        finally:
            run.browser.dispose_context(run.context)
            run.context = context
    finally:
        server.stop()
    run.figures.append("configuration answers: " + " | ".join(seen[1:4]) + " | ...")


def case_link_new_tab(run):
    """The main menu's "More games" button tapped: the maker's page opens in a new tab, which
    cannot reach the game's page (noopener)."""
    page = run.open("scene=MainMenu&seed=3&script=-", "links")
    game = PageGame(page)
    # A tap, without waiting for frames after it: the new tab goes in front, and a tab behind
    # another draws none.
    fingers = Fingers(run, page)
    x, y = game.point("MoreGamesButton")
    fingers.press(3, x, y)
    fingers.frames(3)
    fingers.lift_all()
    deadline = time.monotonic() + 10
    opened = None
    while opened is None:
        for t in run.browser.call("Target.getTargets")["targetInfos"]:
            if t["type"] == "page" and "developer/thread-and-till-games" in t["url"]:
                opened = t
        if opened is None:
            if time.monotonic() > deadline:
                raise CaseFailed("no new tab opened for the link: %s" % [
                    t["url"] for t in run.browser.call("Target.getTargets")["targetInfos"]])
            time.sleep(0.1)
    # (The browser still names the tab it came from; the page cannot reach it.)
    if opened.get("canAccessOpener") is not False:
        raise CaseFailed("the link's tab can reach the game's page: %s" % opened)
    run.browser.call("Target.closeTarget", {"targetId": opened["targetId"]})
    run.browser.call("Target.activateTarget", {"targetId": page.target})
    run.frames(page, 3)
    page.pump()
    if not any("links: opened in a new tab: https://" in t for _, t in page.console):
        raise CaseFailed("the game did not log the link it opened")
    run.check_no_errors(page)
    page.close()
    run.figures.append("link opened in a new tab: " + opened["url"])
