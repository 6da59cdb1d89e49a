#!/usr/bin/env python3
"""The page's figures in headless Chromium (docs/PERFORMANCE.md, "The web build"): the download
compressed as a static host serves it, the first drawn frame on a first visit and from the
service worker's cache, the frames of the busy store (tools/perf/busy_store.scn) at 1280x720,
the WebAssembly and JavaScript heaps there, and how long the game's writes take to be durable
in the browser's storage.

    page_figures.py [--page DIR]       (default build/web/page; ./dev web first)

To hold the browser to two cores, as the figures in docs/PERFORMANCE.md are:
    taskset -c 0,1 python3 tools/web/page_figures.py
"""

import argparse
import gzip
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))

import browser_test  # noqa: E402  (the test's server)
from cdp import Browser  # noqa: E402
from touch_play import PageGame  # noqa: E402

WIDTH, HEIGHT = 1280, 720


def download(page_dir):
    rows = []
    for name in sorted(os.listdir(page_dir)):
        path = os.path.join(page_dir, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                data = f.read()
            rows.append((len(gzip.compress(data, 9)), len(data), name))
    rows.sort(reverse=True)
    total = sum(r[0] for r in rows)
    print("download (gzip -9): %.2f MB of %.2f MB" % (total / 1e6, sum(r[1] for r in rows) / 1e6))
    for packed, raw, name in rows[:4]:
        print("  %-22s %6.2f MB (%5.2f MB unpacked)" % (name, packed / 1e6, raw / 1e6))


def percentile(values, p):
    s = sorted(values)
    return s[min(len(s) - 1, int(p * len(s)))]


def starts(browser, base):
    context = browser.new_context()
    try:
        first = browser.new_page(WIDTH, HEIGHT, context=context)
        first.navigate(base + "?scene=GamePlay_Manager&seed=1")
        first.wait_for("window.sgPage && sgPage.firstFrameMs !== null", 90)
        cold = first.evaluate("sgPage.firstFrameMs")
        first.wait_for("sgPage.offline && navigator.serviceWorker.controller !== null", 60)
        first.close()
        second = browser.new_page(WIDTH, HEIGHT, context=context)
        second.navigate(base + "?scene=GamePlay_Manager&seed=1")
        second.wait_for("window.sgPage && sgPage.firstFrameMs !== null", 90)
        cached = second.evaluate("sgPage.firstFrameMs")
        second.close()
    finally:
        browser.dispose_context(context)
    print("first frame after navigation: %.0f ms on a first visit, %.0f ms from the service "
          "worker's cache" % (cold, cached))


# The intervals between the page's animation frames while the store is busy.
FRAME_CLOCK = """
(() => { window.sgIntervals = []; let last = null;
  sgPage.measuring = true;
  const f = (t) => { if (last !== null) sgIntervals.push(t - last); last = t;
    if (sgPage.measuring) requestAnimationFrame(f); };
  requestAnimationFrame(f); return true; })()
"""


def busy_store(browser, base):
    """The busy store's script (tools/perf/busy_store.scn) sent line by line: 30 s for the
    customers to come in, then 30 s measured."""
    with open(os.path.join(ROOT, "tools", "perf", "busy_store.scn"), encoding="utf-8") as f:
        lines = [ln.strip() for ln in f if ln.strip() and not ln.startswith("#")]
    setup = lines[:lines.index("wait 30")]
    context = browser.new_context()
    try:
        page = browser.new_page(WIDTH, HEIGHT, context=context)
        page.navigate(base + "?scene=MainMenu&seed=7&fps-report&script=-")
        page.wait_for("window.sgPage && sgPage.firstFrameMs !== null", 90)
        game = PageGame(page)
        for line in setup:
            game.send(line)
        game.ask("time", timeout=120)
        t0 = time.monotonic()
        game.send("wait 30")
        game.ask("time", timeout=300)
        customers = game.ask("tagcount customer")
        page.evaluate(FRAME_CLOCK)
        game.send("wait 30")
        game.ask("time", timeout=300)
        page.evaluate("sgPage.measuring = false, true")
        real = time.monotonic() - t0
        wasm = page.evaluate("Module.HEAP8.length")
        page.call("HeapProfiler.collectGarbage")
        js = page.call("Runtime.getHeapUsage")
        intervals = page.evaluate("sgIntervals")
        latencies = page.evaluate("sgStore.latencies")
        game.send("quit")
        page.wait_for("sgPage.exitCode !== null", 60)
        page.pump()
        report = [t for _, t in page.console if "frame report" in t or "render scale" in t]
        page.close()
    finally:
        browser.dispose_context(context)
    print("busy store at %dx%d, 60 s of game in %.0f s (%s customers at 30 s); the last 30 s:" % (
        WIDTH, HEIGHT, real, customers))
    print("  animation frames: %d, median %.1f ms, p99 %.1f ms" % (
        len(intervals), statistics.median(intervals), percentile(intervals, 0.99)))
    for line in report:
        print("  game: " + line.strip())
    print("  heap: WebAssembly %.1f MB, JavaScript %.1f MB used of %.1f MB" % (
        wasm / 1e6, js["usedSize"] / 1e6, js["totalSize"] / 1e6))
    if latencies:
        print("  writes durable in the browser's storage: %d, median %.1f ms, worst %.1f ms" % (
            len(latencies), statistics.median(latencies), max(latencies)))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--page", default=os.path.join(ROOT, "build", "web", "page"))
    args = ap.parse_args()
    download(args.page)
    server = browser_test.Server(args.page)
    try:
        with Browser.launch() as browser:
            starts(browser, server.base)
            busy_store(browser, server.base)
    finally:
        server.stop()
    print("cores: %s" % sorted(os.sched_getaffinity(0)))


if __name__ == "__main__":
    main()
