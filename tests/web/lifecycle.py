"""The page's life in the browser: sound waits for the first touch and stops while the tab is
hidden; a tab hidden for an hour (its clocks moved on by an hour meanwhile) comes back with the
game where it was, no hour of play caught up in a burst, and goes on; a hidden tab keeps the
store at once, since the browser may end it unseen."""

import json
import time

from touch_play import Fingers, PageGame


class CaseFailed(AssertionError):
    pass


def wait_value(page, expression, want, seconds=10):
    deadline = time.monotonic() + seconds
    while True:
        got = page.evaluate(expression)
        if got == want:
            return
        if time.monotonic() > deadline:
            raise CaseFailed("%s is %r, waiting for %r" % (expression, got, want))
        time.sleep(0.05)


# Every clock the page reads (the game's steady and wall clocks come from these) an hour on.
HOUR_LATER = """
(() => {
  const now = performance.now.bind(performance), date = Date.now;
  performance.now = () => now() + 3600e3;
  Date.now = () => date() + 3600e3;
})()
"""


def case_sound_and_hidden(run):
    """The game's sound is held until a finger lifts from the screen, then plays; the tab hidden
    behind another: the sound stops and the game's frames with it; an hour later (by every
    clock of the page) the tab shown again: the sound goes on, the game's clock has moved by a
    frame or two, not an hour, and it runs on with the real time."""
    page = run.open("scene=GamePlay_Manager&seed=3&script=-", "hidden")
    game = PageGame(page)
    wait_value(page, "sgPage.sound() !== 'none'", True)
    if page.evaluate("sgPage.sound()") != "suspended":
        raise CaseFailed("the sound plays before the player has touched the page: %s" %
                         page.evaluate("sgPage.sound()"))
    Fingers(run, page).tap(Fingers.LOOK_AT)
    wait_value(page, "sgPage.sound()", "running")

    # When the tab is hidden and shown, by the page's own clock before it is moved on.
    page.evaluate("(() => { const now = performance.now.bind(performance); window.sgSeen = [];"
                  " document.addEventListener('visibilitychange', () => "
                  "sgSeen.push(now() / 1000)); })()")
    r0 = time.monotonic()
    before = float(game.ask("time"))
    other = run.browser.new_page(640, 360, context=run.context)
    wait_value(page, "document.visibilityState", "hidden")
    wait_value(page, "sgPage.sound()", "suspended")
    page.evaluate(HOUR_LATER)
    time.sleep(3)
    other.close()
    run.browser.call("Target.activateTarget", {"targetId": page.target})
    wait_value(page, "document.visibilityState", "visible")
    wait_value(page, "sgPage.sound()", "running")
    back = float(game.ask("time"))
    seen = page.evaluate("sgSeen")
    away = seen[-1] - seen[0]
    shown_for = time.monotonic() - r0 - away  # the real time the tab was in front meanwhile
    # The frame after the tab comes back counts a tenth of a second at most.
    if back - before > shown_for + 0.15:
        raise CaseFailed("hidden for %.1f s and an hour, in front for %.2f s, the game's clock "
                         "moved %.2f s" % (away, shown_for, back - before))
    t0 = time.monotonic()
    run.frames(page, 60)
    later = float(game.ask("time"))
    real = time.monotonic() - t0
    if not 0.3 * real < later - back < 1.5 * real + 0.2:
        raise CaseFailed("after the tab came back the game's clock moved %.2f s in %.2f s" %
                         (later - back, real))
    run.check_no_errors(page)
    page.close()
    run.figures.append("hidden %.1f s and an hour: the game's clock moved %.2f s over %.2f s "
                       "in front; then %.2f s in %.2f s" % (away, back - before, shown_for,
                                                            later - back, real))


def customers(scene_save):
    """Where the customers of a scene save stand: their figures' positions, rounded to 1 cm."""
    doc = json.loads(scene_save)
    out = []
    for o in doc.get("objects", []):
        if o.get("kind") != "customer":
            continue
        for part in o.get("parts", []):
            if part.get("path") == ["Figure"] and "position" in part:
                out.append(tuple(round(v, 2) for v in part["position"]))
    return sorted(out)


def case_hidden_saves(run):
    """A store after the tutorial, open, customers walking in: the tab hidden behind another
    keeps the store as it stands at once (the browser may end a hidden tab without another
    word, and draws it no frames), and the browser's storage holds it before the tab is killed
    unseen: the saved game has the customers where they were when the tab was hidden, not where
    the last save before had them."""
    import saves

    saves.new_game(run, "hidden-save")
    page, game = saves.play_page(run, "hidden-save")
    game.wait(4)  # the first customers come in
    game.ask("time")
    saves.idle(page)
    before = saves.folder_files(page).get(saves.SCENE_SAVE)
    game.wait(1.5)  # and walk on
    game.ask("time")
    # The writes the game had made when the tab was hidden (a listener ahead of the page's).
    page.evaluate("window.addEventListener('visibilitychange', () => { window.sgHiddenAt = "
                  "sgStore.changes; }, true), true")
    other = run.browser.new_page(640, 360, context=run.context)
    wait_value(page, "document.visibilityState", "hidden")
    wait_value(page, "sgStore.changes > sgHiddenAt", True)
    saves.idle(page)
    kept = saves.folder_files(page).get(saves.SCENE_SAVE)
    other.close()
    saves.stop_tab(page, "crash")
    saved = saves.saved_files(run).get(saves.SCENE_SAVE)
    if kept is None or saved != kept:
        raise CaseFailed("the tab was killed while hidden: the browser's storage does not hold "
                         "the scene save the game wrote when it was hidden")
    if not customers(saved):
        raise CaseFailed("the scene save written when the tab was hidden has no customer")
    if before is not None and customers(before) == customers(saved):
        raise CaseFailed("the scene save written when the tab was hidden has the customers "
                         "where the save before had them: %s" % customers(saved))
    run.figures.append("hidden: the scene save with %d customer(s) durable before the tab was "
                       "killed" % len(customers(saved)))
