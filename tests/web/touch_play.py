"""The tutorial's first steps played in the page by emulated touch, as a player's fingers do:
walk with the stick while looking with the other thumb, tap the box, press the on-screen keys,
tap the shelf and the price tag, drag the price slider, tap Done. The scenario language (the
page's script=-, over the DevTools protocol) only answers questions: where things are on the
screen, where the player stands, what the tutorial says."""

import json
import math
import time


class PlayFailed(AssertionError):
    pass


class PageGame:
    """Questions to the game in the page, answered on its standard output (the page's console)."""

    def __init__(self, page):
        self.page = page
        page.pump()
        self.read = len(page.console)  # console lines taken so far: answers come after these

    def send(self, text):
        self.page.evaluate("sgPage.script(%s), true" % json.dumps(text))

    def ask(self, query, timeout=60):
        self.send("print " + query)
        deadline = time.monotonic() + timeout
        while True:
            self.page.pump()
            lines = self.page.console
            while self.read < len(lines):
                level, text = lines[self.read]
                self.read += 1
                if level != "log" or text.startswith("page: "):
                    continue
                if text.startswith("FAILED line"):
                    raise PlayFailed("the game refused '%s': %s" % (query, text))
                return text
            if time.monotonic() > deadline:
                raise PlayFailed("no answer to '%s' in %d s" % (query, timeout))
            time.sleep(0.02)

    def num(self, query):
        return float(self.ask(query))

    def point(self, ref):
        answer = self.ask("screen " + ref)
        if answer == "offscreen":
            return None
        x, y = answer.split()
        return float(x), float(y)

    def wait(self, seconds):
        """Game time passes (the answer comes once it has)."""
        self.send("wait %g" % seconds)
        self.ask("time")


class Fingers:
    """Touches on the page: ids are the fingers, each event lists every finger still down."""

    STICK, LOOK = 1, 2
    LOOK_AT = (820.0, 300.0)  # in the look area: right of the middle, clear of every button
    DEGREES_PER_PIXEL = 0.2  # the look area's turn per pixel of drag

    def __init__(self, run, page):
        self.run = run
        self.page = page
        self.down = {}

    def frames(self, n):
        self.run.frames(self.page, n)

    def _send(self, kind):
        self.page.touch(kind, [(i, x, y) for i, (x, y) in sorted(self.down.items())])

    def press(self, finger, x, y):
        self.down[finger] = (x, y)
        self._send("touchStart")

    def move(self, moves):
        self.down.update(moves)
        self._send("touchMove")

    def lift_all(self):
        self.down.clear()
        self.page.touch("touchEnd", [])

    def tap(self, point, hold_frames=3):
        x, y = point
        self.press(3, x, y)
        self.frames(hold_frames)
        self.lift_all()
        self.frames(3)

    def drag(self, start, end, steps=8):
        x0, y0 = start
        self.press(3, x0, y0)
        self.frames(2)
        for k in range(1, steps + 1):
            t = k / steps
            self.move({3: (x0 + (end[0] - x0) * t, y0 + (end[1] - y0) * t)})
            self.frames(1)
        self.frames(2)
        self.lift_all()
        self.frames(3)

    def walk_and_look(self, stick_centre, push, turn_px, pitch_px, frames):
        """Both thumbs at once: the stick pushed `push` (0..1) up, the look finger dragged by
        (turn_px, pitch_px) over the first frames."""
        sx, sy = stick_centre
        lx, ly = self.LOOK_AT
        self.press(self.STICK, sx, sy)
        self.press(self.LOOK, lx, ly)
        self.frames(2)
        steps = max(1, min(frames, 10))
        for k in range(1, frames + 1):
            t = min(1.0, k / steps)
            self.move({self.STICK: (sx, sy - 100 * push),
                       self.LOOK: (lx + turn_px * t, ly + pitch_px * t)})
            self.frames(1)
        self.lift_all()
        self.frames(3)


def bearing(game, ref):
    """(distance on the floor, turn in degrees to face it: right positive) from the player."""
    px, pz = game.num("field FPSPlayer.x"), game.num("field FPSPlayer.z")
    fx, _, fz = (float(v) for v in game.ask("field FPSPlayer.forward").split(","))
    tx, tz = game.num("field %s.x" % ref), game.num("field %s.z" % ref)
    dx, dz = tx - px, tz - pz
    want = math.degrees(math.atan2(dx, dz))
    have = math.degrees(math.atan2(fx, fz))
    turn = (want - have + 180) % 360 - 180
    return math.hypot(dx, dz), turn


def approach(game, fingers, ref, stand, max_rounds=25):
    """Walks up to `ref` with the stick, turning towards it with the other thumb as it goes."""
    stick = game.point("WalkStick")
    for _ in range(max_rounds):
        dist, turn = bearing(game, ref)
        if dist <= stand and abs(turn) < 10:
            return dist
        turn_px = max(-300.0, min(300.0, turn / Fingers.DEGREES_PER_PIXEL))
        walk = dist > stand and abs(turn) < 45
        fingers.walk_and_look(stick, 1.0 if walk else 0.0, turn_px, 0.0,
                              frames=int(min(30, max(6, (dist - stand) * 12))) if walk else 8)
    dist, turn = bearing(game, ref)
    raise PlayFailed("could not walk up to %s: %.2f m away, %.0f degrees off" % (ref, dist, turn))


def vec(game, query):
    return tuple(float(v) for v in game.ask(query).split(","))


def where(game, ref):
    """What the player sees of `ref`, for a failure's message."""
    head = vec(game, "field PlayerHead.position")
    look = vec(game, "field PlayerHead.forward")
    target = vec(game, "field %s.position" % ref)
    return "head at %s looking %s, %s at %s, on screen at %s" % (
        ",".join("%.2f" % v for v in head), ",".join("%.2f" % v for v in look), ref,
        ",".join("%.2f" % v for v in target), game.point(ref))


def face(game, fingers, ref):
    """Turns and tilts the view straight at `ref` with the look thumb, from where the head is and
    where it looks (a pixel of drag turns 0.2 degrees; positive pitch looks down). A drag stays
    under 300 pixels, so that the finger stays in the look area; far turns take a few."""
    hx, hy, hz = vec(game, "field PlayerHead.position")
    fx, fy, fz = vec(game, "field PlayerHead.forward")
    tx, ty, tz = vec(game, "field %s.position" % ref)
    dx, dz = tx - hx, tz - hz
    turn = (math.degrees(math.atan2(dx, dz)) - math.degrees(math.atan2(fx, fz)) + 180) % 360 - 180
    tilt = (math.degrees(math.atan2(hy - ty, math.hypot(dx, dz))) -
            math.degrees(math.asin(max(-1.0, min(1.0, -fy)))))
    clamp = lambda v: max(-300.0, min(300.0, v))
    fingers.walk_and_look(game.point("WalkStick"), 0.0, clamp(turn / Fingers.DEGREES_PER_PIXEL),
                          clamp(tilt / Fingers.DEGREES_PER_PIXEL), 8)


def aim(game, fingers, ref, tolerance=40, max_rounds=12):
    """Turns the view with the look thumb until `ref` sits under the crosshair."""
    for _ in range(max_rounds):
        p = game.point(ref)
        if p is None:
            face(game, fingers, ref)  # out of sight: straight at it, then by what is seen
            continue
        dx, dy = p[0] - 640, p[1] - 360
        if abs(dx) < tolerance and abs(dy) < tolerance:
            return
        # A pixel of drag turns 0.2 degrees; a degree moves the view about 10 pixels here.
        fingers.walk_and_look(game.point("WalkStick"), 0.0, dx * 0.45, dy * 0.45, 8)
    raise PlayFailed("%s stays away from the crosshair: %s" % (ref, where(game, ref)))


def expect(game, query, want):
    got = game.ask(query)
    if got != want:
        raise PlayFailed("%s is %r, not %r" % (query, got, want))


def play_first_steps(run, page):
    game = PageGame(page)
    fingers = Fingers(run, page)
    hub = "GpManager_Cloth"
    expect(game, "field %s.guiditeration" % hub, "0")

    # The starter box by the door: walk up to it, look at it, tap it.
    approach(game, fingers, "#canPickUp", 2.0)
    aim(game, fingers, "#canPickUp")
    fingers.tap(game.point("#canPickUp"))
    expect(game, "field %s.pickupbox" % hub, "true")
    expect(game, "field %s.guiditeration" % hub, "1")
    fingers.tap(game.point("OpenBoxButton"))
    expect(game, "field %s.CurrenPickBox.ProductBoxManager_Cloth.boxopen" % hub, "true")

    # The shirt shelf: walk there, then shirts onto it by taps on the shelf and the P key.
    approach(game, fingers, "Shelf_1", 2.2)
    aim(game, fingers, "Shelf_1")
    placed = "0"
    for k in range(12):
        placed = game.ask("field %s.ShelfManagers[0].saveobjects" % hub)
        if placed == "6":
            break
        fingers.tap(game.point("KeyP") if k % 2 else game.point("Shelf_1"))
        game.wait(0.7)
    expect(game, "field %s.ShelfManagers[0].saveobjects" % hub, "6")
    expect(game, "field %s.guiditeration" % hub, "2")

    # The empty box thrown away with the T key.
    fingers.tap(game.point("KeyT"))
    game.wait(0.8)
    expect(game, "tagcount canPickUp", "0")

    # The price: tap the tag, drag the slider, tap Done.
    tag = "%s.ShelfManagers[0].PriceTag" % hub
    aim(game, fingers, tag, tolerance=8, max_rounds=20)
    fingers.tap(game.point(tag))
    expect(game, "active %s.SetItemPrice_Panel" % hub, "true")
    x, y = game.point("PriceSlider")
    fingers.drag((x, y), (x + 80, y))
    expect(game, "field %s.guiditeration" % hub, "3")
    price = game.ask("text %s.ShelfManagers[0].SellPrice_" % hub)
    if not price.endswith(" $") or price == "0.0 $":
        raise PlayFailed("the shelf's price reads %r after the slider" % price)
    fingers.tap(game.point("PriceDone"))
    expect(game, "active %s.SetItemPrice_Panel" % hub, "false")
    expect(game, "text %s.Objecttxt_" % hub, "Open the store at the sign on the door")
    return price


def name_the_store(run, page, name):
    """The name board over the door: tapped, its text field tapped (the page's text box takes the
    focus, which brings up a phone's keyboard), the name typed and corrected, Confirm tapped."""
    game = PageGame(page)
    fingers = Fingers(run, page)
    game.ask("time")
    aim(game, fingers, "NameBoard", tolerance=250)
    fingers.tap(game.point("NameBoard"))
    expect(game, "active StoreNamePanel", "true")
    fingers.tap(game.point("StoreNameField"))
    fingers.frames(3)
    focused = page.evaluate("document.activeElement && document.activeElement.id")
    if focused != "typing":
        raise PlayFailed("tapping the name field left the focus on %r, not the text box" % focused)
    # Typed as a phone's keyboard types: text, a slip taken back with Backspace, the rest.
    page.call("Input.insertText", {"text": name + "x"})
    fingers.frames(3)
    page.key("rawKeyDown", "Backspace", "Backspace")
    page.key("keyUp", "Backspace", "Backspace")
    for frames in range(60):
        if game.ask("text StoreNameField") == name:
            break
        fingers.frames(1)
    expect(game, "text StoreNameField", name)
    run.figures.append("a Backspace in the page's text box reached the field in %d frame(s)" %
                       (frames + 1))
    fingers.tap(game.point("StoreNameConfirm"))
    expect(game, "active StoreNamePanel", "false")
    expect(game, "key NameStore", name)
    expect(game, "text NameBoard.StoreNameText", name)
    if page.evaluate("document.activeElement && document.activeElement.id") == "typing":
        raise PlayFailed("the text box kept the focus after the name was confirmed")
