#!/usr/bin/env python3
"""Plays the game from a fresh install as a player would, through the scenario commands on
standard input, and fails the moment something that must hold does not.

    playbot.py --game build/release/storegame [--hours 3] [--ads on|off] [--seed 7]
               [--window --shots DIR] [--data-dir DIR] [--keep]

Exit code 0 only when the whole run held: story, tutorial, the hours of store play.
"""

import argparse
import collections
import json
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ads import CONFIG_ON, Ads, ConfigServer  # noqa: E402
from checks import Invariants  # noqa: E402
from counter import Counter  # noqa: E402
from game import Game, GameError  # noqa: E402
from ledger import Ledger  # noqa: E402
from manager import Manager  # noqa: E402
from shots import Shots  # noqa: E402
from story import Story  # noqa: E402
from store import Store  # noqa: E402
from tutorial import Tutorial  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def load_catalog():
    with open(os.path.join(ROOT, "assets", "products.json")) as f:
        return {p["number"]: p for p in json.load(f)["products"]}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", required=True)
    ap.add_argument("--hours", type=float, default=3.0, help="in-game hours of store play after the tutorial")
    ap.add_argument("--ads", choices=["on", "off"], default="off")
    ap.add_argument("--seed", type=int, default=7)
    ap.add_argument("--window", action="store_true", help="a real window (needs a display)")
    ap.add_argument("--shots", default="", help="window mode: folder for the screenshots")
    ap.add_argument("--data-dir", default="", help="the game's data folder (default: a fresh one)")
    ap.add_argument("--object-bound", type=int, default=0,
                    help="most live objects allowed (default: from the store's first measure)")
    ap.add_argument("--keep", action="store_true", help="keep the data folder and the game's log")
    ap.add_argument("--fps-report", action="store_true")
    args = ap.parse_args()

    wall0 = time.time()
    data = args.data_dir or tempfile.mkdtemp(prefix="playbot-")
    os.makedirs(data, exist_ok=True)
    if os.listdir(data):
        print("playbot: the data folder %s is not empty; a player's first run starts from nothing" % data)
        return 2
    server = ConfigServer(CONFIG_ON) if args.ads == "on" else None
    game_args = ["--data-dir", data, "--seed", str(args.seed)]
    if server:
        game_args += ["--remote-config", server.url]
    if args.fps_report:
        game_args += ["--fps-report"]
    log_path = os.path.join(data, "..", os.path.basename(data) + ".log") if args.keep else \
        os.path.join(tempfile.gettempdir(), "playbot-%d.log" % os.getpid())
    g = Game(args.game, game_args, log_path, window=args.window)
    stats = collections.Counter()
    ledger = Ledger()
    shots = Shots(g, args.shots if args.window else "")
    catalog = load_catalog()
    phase = "start"
    ok = False
    summary = {}
    try:
        checks = None

        def check(where):
            return checks(where) if checks else None

        store = Store(g, ledger, shots, stats, catalog, check)
        checks = Invariants(g, ledger, store, stats, args.object_bound)
        counter = Counter(g, ledger, shots, stats, check)
        ads = Ads(g, ledger, shots, stats, args.ads == "on")
        g.before_tap = lambda: (ads.handle(), counter.message_gone())
        phase = "story"
        Story(g, shots, summary).play("Corner Threads")
        phase = "tutorial"
        ledger.open(g.num("key Totalcash"))
        check("the first store day")
        Tutorial(g, counter, store, ads, shots, stats, check).play()
        phase = "store"
        m = Manager(g, ledger, shots, stats, catalog, store, counter, ads, checks)
        m.run(args.hours * 3600.0)
        summary.update(m.summary())
        if args.ads == "on" and (stats["house ads closed"] == 0 or stats["rewards"] == 0):
            raise GameError("the ads were switched on, yet %d house ad(s) came and %d reward(s) were paid" % (
                stats["house ads closed"], stats["rewards"]))
        if args.ads == "on" and server.requests == 0:
            raise GameError("the game never asked the configuration server")
        ok = True
    except GameError as e:
        print("playbot: FAILED in the %s: %s" % (phase, e))
        if "last commands:" not in str(e):
            print(g.recent())
    finally:
        if server:
            summary["config requests"] = server.requests
        rc = g.close()
        if server:
            server.close()
        if args.fps_report:
            with open(log_path, errors="replace") as f:
                for line in f:
                    if line.startswith(("frame report", "cold start to first drawn frame")):
                        print("game: " + line.rstrip())
    if ok and rc != 0:
        print("playbot: FAILED: the game exited with %d at the end; log: %s" % (rc, log_path))
        ok = False
    summary["wall time"] = "%.1f s" % (time.time() - wall0)
    summary["mode"] = "ads %s, seed %d" % (args.ads, args.seed)
    for k in sorted(stats):
        summary.setdefault(k, stats[k])
    print("playbot summary:")
    for k, v in summary.items():
        print("  %-22s %s" % (k, v))
    if not args.keep and not args.data_dir and ok:
        shutil.rmtree(data, ignore_errors=True)
    elif not ok:
        print("playbot: the game's log is %s, its data folder %s" % (log_path, data))
    if ok and not args.keep:
        try:
            os.remove(log_path)
        except OSError:
            pass
    print("playbot: %s" % ("everything held" if ok else "FAILED"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
