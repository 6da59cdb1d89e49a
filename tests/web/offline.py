"""The page installed and offline: its manifest and service worker make it installable; after a
first visit it starts with no network at all; a new build's worker replaces the old cache."""

import os
import shutil
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


class CaseFailed(AssertionError):
    pass


def cache_names(page):
    return page.evaluate("caches.keys()")


def cached_files(page, name):
    return page.evaluate("caches.open(%r).then((c) => c.keys()).then((k) => k.length)" % name)


def new_build(folder):
    """The page in `folder` made into another build: a file changed, the worker written again
    as the build writes it."""
    with open(os.path.join(folder, "page.js"), "a", encoding="utf-8") as f:
        f.write("\n// the next build\n")
    subprocess.run(["cmake", "-DPAGE=" + folder, "-DTEMPLATE=" + os.path.join(ROOT, "web", "sw.js"),
                    "-P", os.path.join(ROOT, "cmake", "web", "ServiceWorker.cmake")], check=True)


def case_offline_second_visit(run):
    """A first visit installs the service worker, which keeps every file of the page, and the
    browser finds the page installable; then, with the server gone and the network switched
    off, a second visit starts the game from the cache. A new build on the server: its worker
    takes over and the old cache is gone."""
    import browser_test  # the test's server

    folder = tempfile.mkdtemp(prefix="sg-web-offline-")
    page_dir = os.path.join(folder, "page")
    shutil.copytree(run.args.page, page_dir)
    server = browser_test.Server(page_dir)
    port = server.base.rsplit(":", 1)[1].strip("/")
    try:
        first = run.open("scene=GamePlay_Manager&seed=3", "offline-first", base=server.base)
        first.wait_for("sgPage.offline && navigator.serviceWorker.controller !== null", 30)
        names = cache_names(first)
        listed = first.evaluate("fetch('sw.js').then((r) => r.text()).then((t) => "
                                "JSON.parse(t.match(/const FILES = (\\[.*\\]);/)[1]).length)")
        if len(names) != 1 or cached_files(first, names[0]) != listed:
            raise CaseFailed("the worker keeps %s, not the page's %d files" % (names, listed))
        # (A test's browser context is a private one, which the browser does not install from.)
        errors = [e for e in first.call("Page.getInstallabilityErrors").get(
            "installabilityErrors", []) if e.get("errorId") != "in-incognito"]
        manifest = first.call("Page.getAppManifest")
        if errors or manifest.get("errors"):
            raise CaseFailed("not installable: %s %s" % (errors, manifest.get("errors")))
        first_ms = first.first_frame_ms
        first.close()
        server.stop()

        second = run.browser.new_page(1280, 720, context=run.context)
        second.name = "offline-second"
        second.call("Network.enable")
        second.call("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        second.navigate(server.base + "?scene=GamePlay_Manager&seed=3")
        run.wait_started(second)
        if second.evaluate("sgPage.error"):
            raise CaseFailed("offline, the page says: %s" % second.evaluate("sgPage.error"))
        run.frames(second, 20)
        png = os.path.join(run.args.out, "offline.png")
        second.screenshot(png)
        run.png_check(png)
        run.check_no_errors(second)
        second_ms = second.evaluate("sgPage.firstFrameMs")
        second.close()

        # The next build on the same address.
        new_build(page_dir)
        server = browser_test.Server(page_dir, port=int(port))
        third = run.open("scene=GamePlay_Manager&seed=3", "offline-update", base=server.base)
        deadline = time.monotonic() + 30
        while True:
            now = cache_names(third)
            if len(now) == 1 and now != names:
                break
            if time.monotonic() > deadline:
                raise CaseFailed("the new build's worker did not replace the cache: %s" % now)
            time.sleep(0.2)
        third.call("Page.reload")
        time.sleep(0.3)
        run.wait_started(third)
        if not third.evaluate("fetch('page.js').then((r) => r.text())"
                              ".then((t) => t.includes('the next build'))"):
            raise CaseFailed("after the new build the page still runs the old files")
        third.close()
    finally:
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)
    run.figures.append("first frame %.0f ms after navigation on a first visit, %.0f ms from the "
                       "service worker's cache with no network" % (first_ms, second_ms))
