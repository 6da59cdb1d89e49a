#!/usr/bin/env python3
"""What the fault tests hold a data folder to, after a stopped, failed or disturbed run.

  judge.py inspect DATADIR PAID_BY_CASH
      Looks at what the run left (from a copy: SQLite replays the journal into the copy only)
      and prints "CASH PAID ITEMS KEPT_ORDER" or a line starting with FAIL. PAID_BY_CASH maps
      the cash a play can leave to how many boxes it has paid, e.g. "150:0,130:1,30:2", and
      may add the items the store then holds ("0:0:6,13:0:4": a sale took two away); ITEMS is
      -1 when it does not say.
  judge.py check OUTFILE PAID ITEMS_AT_START BOXES [ITEMS]
      Reads what check.run printed when the game was started again on that folder and prints
      "ok ..." or a line starting with FAIL: the cash readable and >= 0, each shelf's count
      within its capacity, with BOXES "boxes" every paid box in the store once a kept order has
      had time to arrive (none lost, none doubled; a play that throws emptied boxes away says
      "any"), and the stock whole: the items on the shelves, in the boxes and carried by
      customers are the items the play started with plus 12 for every box paid (or ITEMS, when
      inspect found how many there are), never more, never fewer; ITEMS_AT_START "any" skips
      that count.
"""
import json
import math
import os
import shutil
import sqlite3
import struct
import sys
import tempfile

ITEMS_PER_BOX = 12


def read_keys(data, fails):
    copy = tempfile.mkdtemp()
    keys = {}
    try:
        for f in os.listdir(data):
            if f.startswith("settings.db"):
                shutil.copy(os.path.join(data, f), copy)
        db_file = os.path.join(copy, "settings.db")
        if os.path.exists(db_file):
            try:
                con = sqlite3.connect(db_file)
                check = con.execute("pragma integrity_check").fetchone()[0]
                if check != "ok":
                    fails.append("settings.db integrity: " + check)
                for k, t, v in con.execute("select key, type, value from settings"):
                    k = k.decode() if isinstance(k, bytes) else k
                    if t == 2:  # float, kept as its 32 bits
                        v = struct.unpack("<f", struct.pack("<I", int(v) & 0xFFFFFFFF))[0]
                    keys[k] = v.decode() if isinstance(v, bytes) else v
                con.close()
            except sqlite3.Error as e:
                fails.append("settings.db does not open: " + str(e))
    finally:
        shutil.rmtree(copy)
    return keys


def inspect(data, paid_by_cash):
    fails = []
    keys = read_keys(data, fails)
    save = os.path.join(data, "GamePlay_Manager.json")
    if os.path.exists(save):
        try:
            with open(save) as f:
                json.load(f)
        except ValueError as e:
            fails.append("scene save is not whole JSON: " + str(e))
    cash = keys.get("Totalcash", 0.0)
    if not isinstance(cash, float) or not math.isfinite(cash) or cash < 0:
        fails.append("Totalcash is " + repr(cash))
    for k, v in keys.items():
        if k.endswith("Shelf_Count") and not (isinstance(v, int) and 0 <= v <= 24):
            fails.append("%s holds %r, a shelf takes 0..24" % (k, v))
    table = {}
    for entry in paid_by_cash.split(","):
        parts = entry.split(":")
        table[round(float(parts[0]), 2)] = (int(parts[1]), int(parts[2]) if len(parts) > 2 else -1)
    paid, items = -1, -1
    if keys.get("guideplayer") == 1 and isinstance(cash, float):
        paid, items = table.get(round(cash, 2), (-2, -1))
        if paid == -2:
            fails.append("Totalcash %g is no amount the play can leave" % cash)
    kept = keys.get("orderOnWay_boxes", "")
    if fails:
        print("FAIL " + "; ".join(fails))
    else:
        print("%g %d %d %s" % (cash, paid, items, kept if kept else "-"))


def check(outfile, paid, items_at_start, count_boxes, items_then=-1):
    with open(outfile) as f:
        lines = [l for l in f.read().splitlines() if not l.startswith("[")]
    problems = []
    # check.run: guideplayer, cash, kept order, 4 x (shelf count, capacity), boxes, kept order,
    # the items on shelves, the sum of the boxes' last item indexes, the items carried
    if len(lines) < 16:
        print("FAIL the restart printed %d lines: %s" % (len(lines), " | ".join(lines[-3:])))
        return
    try:
        cash = float(lines[1])
        if not math.isfinite(cash) or cash < 0:
            problems.append("the restarted game reads Totalcash %s" % lines[1])
    except ValueError:
        problems.append("the restarted game reads Totalcash '%s'" % lines[1])
    for s in range(4):
        count, cap = lines[3 + 2 * s], lines[4 + 2 * s]
        if not (count.lstrip("-").isdigit() and 0 <= int(count) <= int(cap)):
            problems.append("shelf %d holds %s, it takes 0..%s" % (s + 1, count, cap))
    boxes = int(lines[11])
    items = {"shelves": int(float(lines[13])), "boxes": int(float(lines[14])) + boxes,
             "carried": int(float(lines[15]))}
    if paid >= 0:
        if count_boxes and boxes != paid:
            problems.append("%d box(es) paid, %d in the store after the restart" % (paid, boxes))
        expected = items_then if items_then >= 0 else items_at_start + ITEMS_PER_BOX * paid
        total = sum(items.values())
        if items_at_start >= 0 and total != expected:
            problems.append(
                "%d items in the store (%d on shelves, %d in boxes, %d carried), %d paid for"
                % (total, items["shelves"], items["boxes"], items["carried"], expected))
    if problems:
        print("FAIL " + "; ".join(problems))
    else:
        print("ok %d items, %d boxes" % (sum(items.values()), boxes))


if __name__ == "__main__":
    if sys.argv[1] == "inspect":
        inspect(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "check":
        check(sys.argv[2], int(sys.argv[3]), -1 if sys.argv[4] == "any" else int(sys.argv[4]),
              sys.argv[5] == "boxes", int(sys.argv[6]) if len(sys.argv) > 6 else -1)
    else:
        sys.exit(__doc__)
