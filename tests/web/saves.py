"""The saved game in the page (web/store.js keeps the game's data folder in IndexedDB): what a
player did is there after a reload; a tab stopped at any moment of a settings write, a scene
save or a purchase leaves a saved game that the desktop's fault judge (tests/faults) finds
whole, with nothing paid lost or doubled; a browser that keeps nothing, or whose storage is
full, leaves a game that plays on and says so."""

import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

import touch_play
from touch_play import PageGame, PlayFailed

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
FAULTS = os.path.join(ROOT, "tests", "faults")
sys.path.insert(0, FAULTS)

import judge  # noqa: E402  (the desktop fault tests' judge: reads a data folder's settings)

SCENE_SAVE = "GamePlay_Manager.json"
SETTINGS = "settings.db"


class CaseFailed(AssertionError):
    pass


def state(page):
    return page.evaluate("({owner: sgStore.owner, problem: sgStore.problem, changes: "
                         "sgStore.changes, durable: sgStore.durable, busy: sgStore.busy, "
                         "syncs: sgStore.syncs, failures: sgStore.failures})")


def idle(page, seconds=15):
    """Waits until every write the game made is committed to the browser's storage."""
    if not page.evaluate("sgStore.idle(%d)" % (seconds * 1000), timeout=seconds + 10):
        raise CaseFailed("the page's writes are not committed after %d s: %s" %
                         (seconds, state(page)))


def decoded(files):
    return {k: base64.b64decode(v) for k, v in files.items()}


def saved_files(run):
    """What the browser's storage holds for the page, read in a tab of the site that runs no
    game (so that nothing writes meanwhile)."""
    page = run.browser.new_page(320, 240, touch=False, context=run.context)
    try:
        page.navigate(run.server.base + "tests/blank.html")
        page.wait_for("window.sgStore && sgStore.owner !== null", 30)
        return decoded(page.evaluate("sgStore.readSaved()"))
    finally:
        page.close()


def folder_files(page):
    """The files of the game's data folder in the page's memory."""
    return decoded(page.evaluate("sgStore.readFolder()"))


def write_folder(files, folder):
    os.makedirs(folder, exist_ok=True)
    for path, data in files.items():
        with open(os.path.join(folder, path), "wb") as f:
            f.write(data)


def keys_of(files):
    work = tempfile.mkdtemp(prefix="sg-web-keys-")
    try:
        write_folder(files, work)
        fails = []
        keys = judge.read_keys(work, fails)
        if fails:
            raise CaseFailed("the saved settings: " + "; ".join(fails))
        return keys
    finally:
        shutil.rmtree(work)


def judge_on_desktop(run, files, label, how):
    """The desktop fault tests' judgement (tests/faults/lib.sh) of the saved game: inspected,
    then played again by the desktop game (check.run), which must find it whole, every paid
    box delivered once and the stock whole."""
    work = tempfile.mkdtemp(prefix="sg-web-judge-")
    try:
        data = os.path.join(work, "data")
        write_folder(files, data)
        env = dict(os.environ, game=os.path.abspath(run.args.game), here=FAULTS, work=work)
        r = subprocess.run(["bash", "-c", '. "$here/lib.sh"; failed=0; judge "$1" "$2" "$3"; '
                            'exit $failed', "judge", label, data, how],
                           env=env, capture_output=True, text=True, timeout=120)
        out = (r.stdout + r.stderr).strip()
        print("   " + out.replace("\n", "\n   "))
        if r.returncode != 0 or "FAILED" in out:
            raise CaseFailed("the desktop judge finds the saved game broken: " + out)
    finally:
        shutil.rmtree(work)


def new_game(run, name):
    """A fresh saved game of the desktop fault tests (tests/faults/setup.run): after the
    tutorial, 150 to spend, energy for one speed-up, the store open, six shirts on a shelf."""
    page = run.browser.new_page(640, 360, context=run.context)
    page.name = name + "-setup"
    page.navigate(run.server.base + "?scene=MainMenu&seed=3&script=/faults/setup.run")
    try:
        page.wait_for("window.sgPage && (sgPage.exitCode !== null || sgPage.error)", 60)
    finally:
        run.save_console(page)
    if page.evaluate("sgPage.exitCode") != 0:
        raise CaseFailed("the setup script failed in the page")
    idle(page)
    page.close()


def play_page(run, name):
    page = run.open("scene=GamePlay_Manager&seed=3&script=-", name)
    game = PageGame(page)
    game.ask("time")
    idle(page)
    return page, game


def reopened(run, name, files):
    """The page opened again on what the stopped tab left: the game there reads the same
    values as the saved files hold."""
    page, game = play_page(run, name + "-again")
    keys = keys_of(files)
    # (A kept order may be delivered as the game starts, so the order itself is the judge's.)
    for key in ("Totalcash", "NameStore", "TotalEnergy"):
        want = keys.get(key, "")
        got = game.ask("key " + key)
        if isinstance(want, float):
            ok = abs(float(got or 0) - want) < 1e-4
        else:
            ok = got == str(want)
        if not ok:
            raise CaseFailed("reopened, the game reads %s = %r; the saved game holds %r" %
                             (key, got, want))
    shelf = game.ask("field GpManager_Cloth.ShelfManagers[0].saveobjects")
    if shelf != str(keys.get("ShirtShelf_Count", 0)):
        raise CaseFailed("reopened, the shirt shelf holds %s items; the saved game says %r" %
                         (shelf, keys.get("ShirtShelf_Count")))
    run.check_no_errors(page)
    page.close()


# ---------------------------------------------------------------------------------------------
# A player's progress across a reload


def reload_and_compare(run, page, queries, name):
    """Reloads `page` once its writes are committed; the game then answers `queries` as before."""
    game = PageGame(page)
    asked = {q: game.ask(q) for q in queries}
    idle(page)
    page.call("Page.reload")
    time.sleep(0.3)
    run.wait_started(page)
    game = PageGame(page)
    for q, want in asked.items():
        got = game.ask(q)
        if got != want:
            raise CaseFailed("after the reload %s reads %r, not %r" % (q, got, want))
    page.screenshot(os.path.join(run.args.out, name + "-reloaded.png"))
    run.check_no_errors(page)
    return asked


def case_progress_kept(run):
    """The tutorial's first steps and the name board by touch, then a reload of the page: the
    name, on the board too, and the cash are still there (the tutorial itself starts again: the
    game keeps no step of it, on the desktop too). Then a store after the tutorial with a box
    bought and delivered: after a reload the cash, the box and the stocked shirt shelf are
    still there. In the browser's own context, whose storage is on the disk."""
    run.context = None
    page = run.open("scene=GamePlay_Manager&seed=1&fixed-step&script=-", "kept")
    t0 = time.monotonic()
    try:
        price = touch_play.play_first_steps(run, page)
        # Back towards the door, under the name board.
        touch_play.approach(PageGame(page), touch_play.Fingers(run, page), "NameBoard", 4.5)
        touch_play.name_the_store(run, page, "Rosa's Rags")
    except PlayFailed as e:
        page.screenshot(os.path.join(run.args.out, "kept-failed.png"))
        raise CaseFailed(str(e)) from e
    run.figures.append("tutorial's first steps and the name board by touch in %.0f s (shirts "
                       "priced at %s)" % (time.monotonic() - t0, price))
    asked = reload_and_compare(run, page, ["key NameStore", "key Totalcash",
                                           "text NameBoard.StoreNameText"], "kept")
    if asked["text NameBoard.StoreNameText"] != "Rosa's Rags":
        raise CaseFailed("the name board reads %r" % asked["text NameBoard.StoreNameText"])
    page.close()

    new_game(run, "kept-store")
    page, game = play_page(run, "kept-store")
    for line in ORDER + BUY:
        game.send(line)
    game.wait(10.5)  # the countdown runs out: the box comes
    shelf = "field GpManager_Cloth.ShelfManagers[0].saveobjects"
    asked = reload_and_compare(run, page, ["key Totalcash", "tagcount canPickUp", shelf,
                                           "key orderOnWay_boxes", "key NameStore"],
                               "kept-store")
    if asked["tagcount canPickUp"] != "1" or asked[shelf] != "6" or asked["key Totalcash"] != "130":
        raise CaseFailed("the store after a delivery holds %s" % asked)
    page.close()
    run.figures.append("kept across a reload: " + ", ".join(
        "%s = %s" % (q.split()[-1], v) for q, v in asked.items()))


# ---------------------------------------------------------------------------------------------
# A tab stopped during the game's writes


class Breakpoint:
    """Pauses the page's JavaScript at a line of store.js (when `condition` holds there): the
    moment a tab is stopped at, made exact."""

    MARKS = {
        # The game has just written to its folder in memory; nothing is copied yet.
        "written": "store.changes += 1;",
        # The copy is in its transaction, not yet committed.
        "in flight": "tx.oncomplete = () => {",
    }

    def __init__(self, run, page, moment, condition):
        source = urllib.request.urlopen(run.server.base + "store.js").read().decode()
        mark = self.MARKS[moment]
        line = next(i for i, text in enumerate(source.splitlines()) if mark in text)
        if moment == "written":
            line += 1  # inside the function, so that `condition` sees its frame
        self.page = page
        page.call("Debugger.enable")
        self.id = page.call("Debugger.setBreakpointByUrl", {
            "lineNumber": line, "urlRegex": r"/store\.js$", "condition": condition,
        })["breakpointId"]

    def wait(self, timeout=40):
        return self.page.wait_event("Debugger.paused", timeout)["params"]["callFrames"][0]

    def evaluate(self, frame, expression):
        r = self.page.call("Debugger.evaluateOnCallFrame", {
            "callFrameId": frame["callFrameId"], "expression": expression,
            "returnByValue": True})
        return r.get("result", {}).get("value")


def stop_tab(page, how):
    """Stops the tab as a player or the phone would: its process killed, the tab closed, or
    the page reloaded."""
    if how == "crash":
        page.crash()
        page.close()
    elif how == "close":
        page.close()
    else:
        page.call("Page.reload")
        time.sleep(0.5)
        page.close()


# The steps of a short play after the setup (the desktop fault tests' play, in its first half):
# the settings write of a name, a box of T-shirts paid (the cash and the kept order in one
# commit), and its delivery ten seconds later (the scene save with the box and the order's
# ticket, then the kept order let go).
NAME = ['setkey NameStore "Stopped Store"']
ORDER = ["goto ComputerDesk", "tap ComputerDesk", "click StoreRow0/AddButton"]
BUY = ["click StoreBuyButton"]

# Which write a breakpoint waits for: the condition on store.js's frame at each moment.
WRITE_IN_MEMORY = {
    "settings": "Module.FS.readFile('/data/settings.db').length > 0 && "
                "new TextDecoder().decode(Module.FS.readFile('/data/settings.db'))"
                ".includes('Stopped Store')",
    "purchase": "new TextDecoder().decode(Module.FS.readFile('/data/settings.db'))"
                ".includes('orderOnWay_ticket')",
    "scene save": "(() => { try { return Module.FS.readFile('/data/%s', {encoding: 'utf8'})"
                  ".includes('deliveredOrder'); } catch (e) { return false; } })()" % SCENE_SAVE,
}
WRITE_IN_FLIGHT = {
    "settings": "puts.some(([p, b]) => p === 'settings.db' && "
                "new TextDecoder().decode(b).includes('Stopped Store'))",
    "purchase": "puts.some(([p, b]) => p === 'settings.db' && "
                "new TextDecoder().decode(b).includes('orderOnWay_ticket'))",
    "scene save": "puts.some(([p, b]) => p === '%s' && "
                  "new TextDecoder().decode(b).includes('deliveredOrder'))" % SCENE_SAVE,
}
STEP_FILE = {"settings": SETTINGS, "purchase": SETTINGS, "scene save": SCENE_SAVE}


def stop_round(run, write, moment, how):
    """One round: a fresh saved game, the play up to `write`, the tab stopped at `moment` of
    it ("written": in the page's memory only, "in flight": in a transaction not yet
    committed, "committed"), then the saved game judged and the page opened again on it."""
    label = "%s, %s, %s" % (write, moment, how)
    name = re.sub(r"[^a-z]+", "-", label)
    new_game(run, name)
    page, game = play_page(run, name)
    if write == "scene save":
        for line in ORDER + BUY:
            game.send(line)
        game.ask("key Totalcash")
        idle(page)
    elif write == "purchase":
        for line in ORDER:
            game.send(line)
        game.ask("time")
        idle(page)
    before = saved_files(run)
    lines = {"settings": NAME, "purchase": BUY, "scene save": []}[write]
    if moment == "committed":
        for line in lines:
            game.send(line)
        if write == "scene save":
            game.wait(10.5)  # the countdown runs out: the box comes
        game.ask("time")
        idle(page)
        memory = folder_files(page)
        stop_tab(page, how)
        after = saved_files(run)
        for path, data in memory.items():
            # A closed tab keeps the store once more as it hides (a later scene save).
            later = how != "crash" and path == SCENE_SAVE and path in after
            if after.get(path) != data and not later:
                raise CaseFailed("%s: %s committed, but the saved game holds another %s" %
                                 (label, write, path))
        if keys_of(after) != keys_of(memory):
            raise CaseFailed("%s: %s committed, but the saved settings are others" % (label, write))
    else:
        conditions = WRITE_IN_MEMORY if moment == "written" else WRITE_IN_FLIGHT
        bp = Breakpoint(run, page, moment, conditions[write])
        for line in lines:
            game.send(line)
        frame = bp.wait()
        new_text = bp.evaluate(frame, "btoa(String.fromCharCode(...Module.FS.readFile('/data/%s')))"
                               % STEP_FILE[write])
        stop_tab(page, how)
        after = saved_files(run)
        step_file = STEP_FILE[write]
        saved = after.get(step_file)
        was = ("the old one" if saved == before.get(step_file) else "the new one"
               if new_text is not None and saved == base64.b64decode(new_text) else "a later one")
        # A killed tab does nothing more: what was not committed is not there. A closed one runs
        # its last handlers, in which the copy on its way may commit and the page keeps the
        # store as it hides: the old, the new or a later saved game, which the judge finds whole.
        if how == "crash" and was != "the old one":
            raise CaseFailed("%s: the tab was killed before the commit, yet the saved %s is %s" %
                             (label, step_file, was if was != "a later one" else
                              "neither the old nor the new one"))
        print("   %s: the saved %s is %s" % (label, step_file, was))
    judge_on_desktop(run, after, "page " + label, how)
    reopened(run, name, after)


def reloaded_round(run, delay):
    """A paced play (a line every 50 ms, as lib.sh feeds the desktop's fault tests) reloaded
    after `delay` seconds: whatever moment that is, the saved game is whole."""
    name = "reload-%.2f" % delay
    new_game(run, name)
    page, game = play_page(run, name)
    t0 = time.monotonic()
    for line in NAME + ORDER + BUY + ["wait 1", "call GpManager_Cloth pausegame"]:
        game.send(line)
        if time.monotonic() - t0 >= delay:
            break
        time.sleep(0.05)
    while time.monotonic() - t0 < delay:
        time.sleep(0.01)
    stop_tab(page, "reload")
    after = saved_files(run)
    judge_on_desktop(run, after, "page reloaded after %.2f s" % delay, "reload")
    reopened(run, name, after)


def case_writes_survive_stops(run):
    """The tab crashed, closed or reloaded at several moments of a settings write, a purchase
    and a scene save: killed before the commit the saved game holds the old state, after it
    the new, never a mix (a closed tab may commit what was on its way, and keeps the store as
    it hides); and the desktop's fault judge finds it whole, nothing paid lost or
    doubled."""
    t0 = time.monotonic()
    rounds = [
        ("settings", "written", "crash"),
        ("settings", "in flight", "close"),
        # (A reload starts the game again, which writes at its start: reloads are the random
        # rounds' below, which judge the saved game but do not compare it with the last one.)
        ("settings", "committed", "close"),
        ("purchase", "written", "close"),
        ("purchase", "in flight", "crash"),
        ("purchase", "committed", "crash"),
        ("scene save", "written", "crash"),
        ("scene save", "in flight", "crash"),
        ("scene save", "committed", "close"),
    ]
    for write, moment, how in rounds:
        context = run.context
        run.context = run.browser.new_context()
        try:
            stop_round(run, write, moment, how)
        finally:
            run.browser.dispose_context(run.context)
            run.context = context
    for delay in (0.15, 0.4, 1.2):
        context = run.context
        run.context = run.browser.new_context()
        try:
            reloaded_round(run, delay)
        finally:
            run.browser.dispose_context(run.context)
            run.context = context
    run.figures.append("%d stopped tabs judged in %.0f s" % (len(rounds) + 3,
                                                            time.monotonic() - t0))


# ---------------------------------------------------------------------------------------------
# A browser that keeps nothing


def notice(game):
    if game.ask("active StorageNotice/Panel") != "true":
        return ""
    return game.ask("text StorageNotice/Panel/Text")


def wait_notice(page, game, want, seconds=10):
    deadline = time.monotonic() + seconds
    while True:
        text = notice(game)
        if (want in text) if want else not text:
            return text
        if time.monotonic() > deadline:
            raise CaseFailed("the storage notice reads %r, waiting for %r" % (text, want))
        time.sleep(0.2)


def plays_on(run, page, game):
    """The game goes on: its clock runs, a scripted tap on the world goes through."""
    t = float(game.ask("time"))
    run.frames(page, 20)
    if float(game.ask("time")) <= t:
        raise CaseFailed("the game's clock stands still")
    game.send('setkey NameStore "Still Playing"')
    if game.ask("key NameStore") != "Still Playing":
        raise CaseFailed("the game stopped taking writes")


# Every readwrite transaction of the page ends as one over the page's quota does: aborted, with
# a QuotaExceededError. (This browser does not hold IndexedDB to a quota set through the
# DevTools protocol, Storage.overrideQuotaForOrigin, so the storage is made full here.)
STORAGE_FULL = """
(() => {
  const real = IDBDatabase.prototype.transaction;
  window.sgRealTransaction = real;
  IDBDatabase.prototype.transaction = function (scope, mode, options) {
    const tx = real.call(this, scope, mode, options);
    if (mode === "readwrite") {
      const full = new DOMException("the quota is used up", "QuotaExceededError");
      Object.defineProperty(tx, "error", { get: () => full });
      queueMicrotask(() => tx.abort());
    }
    return tx;
  };
})()
"""
STORAGE_ROOM = "IDBDatabase.prototype.transaction = window.sgRealTransaction"


def case_storage_refused(run):
    """The page's storage full (each write aborted as over the quota): the game plays on and
    says it cannot save, keeps the writes, and saves them once there is room again. A browser
    that gives the page no storage at all (IndexedDB refused, as in some private windows): the
    game starts, plays and says that its progress cannot be kept."""
    page, game = play_page(run, "quota")
    page.evaluate(STORAGE_FULL)
    game.send('setkey NameStore "Full Store"')
    text = wait_notice(page, game, "cannot save")
    if "full" not in text:
        raise CaseFailed("the notice for a full storage reads %r" % text)
    plays_on(run, page, game)
    page.screenshot(os.path.join(run.args.out, "storage-full.png"))
    if keys_of(saved_files(run)).get("NameStore") == "Still Playing":
        raise CaseFailed("a write went through a full storage")
    page.evaluate(STORAGE_ROOM)
    wait_notice(page, game, "")
    idle(page)
    if keys_of(saved_files(run)).get("NameStore") != "Still Playing":
        raise CaseFailed("the writes kept while the storage was full were not saved after")
    run.check_no_errors(page)
    page.close()

    # No storage at all: every IndexedDB request fails, as a browser that refuses it does.
    refused = run.browser.new_page(1280, 720, context=run.context)
    refused.name = "refused"
    refused.call("Page.addScriptToEvaluateOnNewDocument", {"source": (
        "Object.defineProperty(window, 'indexedDB', {get() { throw new DOMException("
        "'storage is switched off', 'SecurityError'); }});")})
    refused.navigate(run.server.base + "?scene=GamePlay_Manager&seed=3&script=-")
    run.wait_started(refused)
    game = PageGame(refused)
    text = wait_notice(refused, game, "cannot be kept")
    plays_on(run, refused, game)
    refused.screenshot(os.path.join(run.args.out, "storage-refused.png"))
    logged = [t for _, t in refused.console if "storage cannot be opened" in t]
    if not logged:
        raise CaseFailed("no log line says the browser's storage cannot be opened")
    run.check_no_errors(refused)
    refused.close()
    run.figures.append("storage refused: \"%s\"" % text)


# ---------------------------------------------------------------------------------------------
# A damaged saved game, and a second tab

# Puts files into the page's saved game as store.js keeps them (path -> { bytes }), from a tab
# of the site that runs no game.
PUT_FILES = """
(async (files) => {
  const db = await new Promise((ok, bad) => {
    const r = indexedDB.open("storegame", 1);
    r.onupgradeneeded = () => r.result.createObjectStore("files");
    r.onsuccess = () => ok(r.result);
    r.onerror = () => bad(r.error);
  });
  await new Promise((ok, bad) => {
    const tx = db.transaction("files", "readwrite");
    for (const [path, value] of Object.entries(files))
      tx.objectStore("files").put(typeof value === "string"
        ? { bytes: Uint8Array.from(atob(value), (c) => c.charCodeAt(0)) } : value, path);
    tx.oncomplete = ok;
    tx.onabort = () => bad(tx.error);
  });
  db.close();
  return true;
})(%s)
"""


def put_files(run, files):
    page = run.browser.new_page(320, 240, touch=False, context=run.context)
    try:
        page.navigate(run.server.base + "tests/blank.html")
        page.wait_for("window.sgStore && sgStore.owner !== null", 30)
        page.evaluate("sgStore.readSaved()")  # the database exists before it is written
        page.evaluate(PUT_FILES % json.dumps(files))
    finally:
        page.close()


def desktop_log(run, files):
    """What the desktop game logs when it starts the store on a data folder of `files`."""
    work = tempfile.mkdtemp(prefix="sg-web-damaged-")
    try:
        write_folder(files, work)
        r = subprocess.run([run.args.game, "--headless", "--data-dir", work, "--seed", "3",
                            "--scene", "GamePlay_Manager", "--seconds", "0.5"],
                           capture_output=True, text=True, timeout=60)
        return r.stderr.replace(work, "/data")
    finally:
        shutil.rmtree(work)


def same_line(page_log, desktop, start):
    """The line beginning with `start` in both logs, alike but for the time in the name of the
    file set aside."""
    def find(text):
        for line in text.splitlines():
            if start in line:
                return re.sub(r"damaged-\d{8}T\d{6}Z", "damaged-TIME", line[line.index(start):])
        return None
    a, b = find(page_log), find(desktop)
    if a is None or a != b:
        raise CaseFailed("the page logs %r where the desktop logs %r" % (a, b))
    return a


def case_damaged_store(run):
    """A saved game the browser's storage gives back damaged: a settings file that is not a
    database, a scene save cut short, a record that is not a file. The page logs the desktop
    game's own line for each (run on the same files), sets the damaged file aside and starts a
    new game, or the store without the save."""
    garbage = b"this is not a database, it was cut short by a bad disk " * 40
    cut = b'{"format": "storegame scene save", "objects": ['
    put_files(run, {SETTINGS: base64.b64encode(garbage).decode(), "odd": {"text": "not a file"}})
    page = run.open("scene=GamePlay_Manager&seed=3&script=-", "damaged-settings")
    game = PageGame(page)
    if game.ask("field GpManager_Cloth.guiditeration") != "0" or game.ask("key Totalcash") != "0":
        raise CaseFailed("a damaged settings file does not start a new game")
    idle(page)
    log = "\n".join(t for _, t in page.console)
    lines = [same_line(log, desktop_log(run, {SETTINGS: garbage}), "settings: ")]
    if "left out a record" not in log:
        raise CaseFailed("nothing is logged of the record that is not a file")
    page.close()
    saved = saved_files(run)
    if not any(p.startswith(SETTINGS + ".damaged-") for p in saved):
        raise CaseFailed("the damaged settings file is not set aside in the saved game: %s" %
                         sorted(saved))

    new_game(run, "damaged-save")
    put_files(run, {SCENE_SAVE: base64.b64encode(cut).decode()})
    settings = saved_files(run)[SETTINGS]
    page = run.open("scene=GamePlay_Manager&seed=3&script=-", "damaged-save")
    game = PageGame(page)
    if game.ask("field GpManager_Cloth.ShelfManagers[0].saveobjects") != "6":
        raise CaseFailed("the store without its damaged save lost its shelf")
    log = "\n".join(t for _, t in page.console)
    lines.append(same_line(log, desktop_log(run, {SETTINGS: settings, SCENE_SAVE: cut}),
                           "scene save: "))
    run.check_no_errors(page)
    page.close()
    for line in lines:
        run.figures.append("damaged: " + line)


def case_second_tab(run):
    """A second tab of the page while the first plays: it waits a moment for the saved game,
    then plays without saving and says so, as a second copy of the desktop game does; the
    first tab's saves go on."""
    first, game1 = play_page(run, "first-tab")
    second, game2 = play_page(run, "second-tab")
    if second.evaluate("sgStore.owner") is not False:
        raise CaseFailed("the second tab owns the saved game too")
    text = wait_notice(second, game2, "Another copy")
    game2.send('setkey NameStore "Second Tab"')
    game2.ask("key NameStore")
    # The first tab in front again (a tab behind another draws no frames).
    run.browser.call("Target.activateTarget", {"targetId": first.target})
    game1.send('setkey NameStore "First Tab"')
    game1.ask("key NameStore")
    idle(first)
    second.close()
    first.close()
    if keys_of(saved_files(run)).get("NameStore") != "First Tab":
        raise CaseFailed("the saved game holds another name than the first tab's")
    run.figures.append("second tab: \"%s\"" % text)
