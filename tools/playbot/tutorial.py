"""The first store day, step by step as its objective line asks, with the real controls."""

from game import GameError

HUB = "GpManager_Cloth"


class Tutorial:
    def __init__(self, game, counter, store, ads, shots, stats, check):
        self.g = game
        self.ads = ads
        self.counter = counter
        self.store = store
        self.shots = shots
        self.stats = stats
        self.check = check

    def step(self):
        return int(self.g.num("field %s.guiditeration" % HUB))

    def expect_step(self, n, what):
        s = self.step()
        if s != n:
            raise GameError("after %s the tutorial is at step %d, not %d (objective: %s)" % (
                what, s, n, self.g.ask1("text %s.Objecttxt_" % HUB)))

    def play(self):
        g = self.g
        # The loading screen into the store may have brought an interstitial.
        g.do("wait 0.5")
        self.ads.handle()
        self.shots.take("store-first-day")
        self.expect_step(0, "the start")
        # Steps 0 to 2: the starter box onto the shirt shelf, then thrown away.
        g.do("look #canPickUp")
        self.shots.take("box-look")
        g.do("tap #canPickUp")
        if g.ask1("field %s.pickupbox" % HUB) != "true":
            raise GameError("tapping the starter box did not pick it up")
        self.expect_step(1, "picking up the starter box")
        g.do("click OpenBoxButton")
        g.do("goto Shelf_1", "wait 0.5")
        self.shots.take("box-carry")
        placed = 0
        for _ in range(12):
            if g.num("field %s.ShelfManagers[0].saveobjects" % HUB) >= 6:
                break
            g.do("tap Shelf_1", "wait 0.6")
            placed += 1
        n = int(g.num("field %s.ShelfManagers[0].saveobjects" % HUB))
        if n != 6:
            raise GameError("the starter box put %d shirts on the shelf, not 6" % n)
        self.store.placed += 6
        self.expect_step(2, "filling the shirt shelf")
        g.do("frames 1", "key T", "wait 0.7")
        if int(g.ask1("tagcount canPickUp")) != 0:
            raise GameError("the thrown starter box is still there")
        self.stats["boxes binned"] += 1
        self.check("the tutorial's first shelf")
        # Step 3: a price on the shirts.
        self.ads.handle()
        self.store.set_price(0, tutorial=True)
        self.expect_step(3, "setting the price")
        # Steps 4 and 5: open at the sign, take the counter.
        self.ads.handle()
        g.do("look ShopSign", "tap ShopSign")
        self.expect_step(4, "opening the store")
        self.shots.take("store-open")
        g.do("goto CashCounter", "tap CashCounter")
        self.expect_step(5, "stepping behind the counter")
        # Serve until the six shirts are sold.
        t = 0.0
        while int(g.num("field %s.totalProducts_buy" % HUB)) < 6:
            if self.ads.handle():
                continue
            if self.counter.waiting():
                self.counter.serve(tutorial=True)
                t = 0.0
            else:
                g.do("wait 0.5")
                t += 0.5
                if t > 90:
                    raise GameError("90 s behind the counter with no customer, %s shirts sold" %
                                    g.ask1("field %s.totalProducts_buy" % HUB))
        # The last customer walks off; the way to the computer opens.
        g.wait_until("field %s.guiditeration" % HUB, "6", 10, 0.25, "tutorial step 6")
        self.shots.take("counter-leave")
        self.counter.leave()
        self.ads.handle()
        # Step 7: one box of white T-shirts on the computer, then the wait for it.
        g.do("goto ComputerDesk", "tap ComputerDesk")
        if g.ask1("active StoreWindow") != "true":
            raise GameError("tapping the computer did not open the stock store")
        self.expect_step(7, "opening the stock store")
        self.shots.take("stock-store-tutorial")
        if g.ask1("active StoreRow2/TutorialLock") != "true":
            raise GameError("the tutorial's store leaves the sneakers open")
        self.store.buy({0: 1}, tutorial=True)
        if g.ask1("key guideplayer") not in ("0", ""):
            raise GameError("the tutorial ended before its delivery came")
        self.shots.take("delivery-countdown")
        g.wait_until("key guideplayer", "1", 15, 0.5, "the tutorial's delivery")
        if int(g.ask1("tagcount canPickUp")) != 1:
            raise GameError("the tutorial's order brought %s boxes, not 1" % g.ask1("tagcount canPickUp"))
        self.stats["boxes delivered"] += 1
        self.check("the end of the tutorial")
