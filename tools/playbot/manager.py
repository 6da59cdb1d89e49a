"""The store's days after the tutorial: serve whoever waits, keep the four shelves stocked,
order on the computer, fetch and open the deliveries, bin the empty boxes, and deal with the
panels that come up, until the hours are played."""

from game import GameError
from store import BOX_ITEMS, kind_variant, product_number

HUB = "GpManager_Cloth"
# Shirts sell cheapest and keep the money coming, then the kinds by box price.
ORDER_PRIORITY = [0, 1, 3, 2]


class Manager:
    def __init__(self, game, ledger, shots, stats, catalog, store, counter, ads, checks):
        self.g = game
        self.ledger = ledger
        self.shots = shots
        self.stats = stats
        self.catalog = catalog
        self.store = store
        self.counter = counter
        self.ads = ads
        self.checks = checks
        self.times_stocked = {}
        self.paused = False
        self.start = None
        self.level_times = {}

    def now(self):
        return float(self.g.ask1("time"))

    # -- the loop ------------------------------------------------------------------------------

    STATUS = ["time", "key levelno", "exists HouseAd", "visible OfferPanel", "tagcount PurchaseFruit",
              "tagcount cashreceive", "field %s.Shopopen" % HUB, "field StoreHandler_Cloth.ordercoming",
              "tagcount canPickUp", "field %s.totalstore_products" % HUB]

    def run(self, seconds):
        g = self.g
        self.start = self.now()
        end = self.start + seconds
        next_check = self.start
        last_level = int(g.num("key levelno"))
        last_sale, sales = self.start, 0
        # What the store showed when its stock was last looked at (items on the shelves, boxes,
        # an order on the way, the level): looked at again only once one of them changes.
        planned_at = None
        while True:
            st = g.ask(*self.STATUS)
            t, level = float(st[0]), int(st[1])
            if t >= end:
                break
            if t >= next_check:
                self.checks("at game time %.0f s" % t)
                next_check = t + 60.0
            if level != last_level:
                self.level_times[level] = t - self.start
                self.stats["levels gained"] += level - last_level
                last_level = level
            sold = self.stats["cash"] + self.stats["card"]
            if sold != sales:
                last_sale, sales = t, sold
            elif t - last_sale > 150 and int(st[9]) > 0 and st[6] == "true":
                raise GameError("no sale for %.0f s with the store open and %s item(s) on the shelves:\n%s" % (
                    t - last_sale, st[9], self.customers_text()))
            if st[2] == "true" or st[3] == "true":
                if self.ads.handle():
                    continue
            if int(st[4]) > 0 or int(st[5]) > 0:
                self.counter.step_in()
                self.counter.serve()
                continue
            if not self.paused and t - self.start > min(300.0, seconds / 3):
                self.pause_and_resume()
                continue
            state = (st[9], st[8], st[7], level)
            if st[6] != "true" or state != planned_at:
                planned_at = state
                if self.store_needs_hands():
                    planned_at = None
                    continue
            self.counter.step_in()
            g.do("wait 1")
        self.finish()

    def leave_counter(self):
        if self.counter.behind():
            self.counter.leave()
            # Leaving the counter may bring an interstitial.
            self.ads.handle()

    def store_needs_hands(self):
        """Restocks, orders, fetches; returns True when it did anything."""
        g = self.g
        if g.ask1("field %s.Shopopen" % HUB) != "true":
            self.leave_counter()
            g.do("look ShopSign", "tap ShopSign")
            if g.ask1("field %s.Shopopen" % HUB) != "true":
                raise GameError("the sign did not open the store")
            self.stats["store opened"] += 1
            return True
        boxes = self.store.boxes()
        shelves = [self.store.shelf(k) for k in range(4)]
        fillable = any(b["kind"] == k and (n == 0 or (b["variant"] == v and n <= 24 - BOX_ITEMS))
                       for b in boxes for k, (n, _, v) in enumerate(shelves))
        if fillable:
            self.leave_counter()
            self.store.restock()
            return True
        cart = self.plan_order(boxes, shelves)
        if cart:
            self.leave_counter()
            self.store.open_computer()
            self.store.buy(cart)
            self.speed_up_delivery()
            return True
        return False

    # -- ordering ------------------------------------------------------------------------------

    def plan_order(self, boxes, shelves):
        g = self.g
        if g.ask1("field StoreHandler_Cloth.ordercoming") == "true":
            return None
        unlocked = self.store.unlocked_products()
        budget = self.ledger.cash
        cart = {}
        for k in ORDER_PRIORITY:
            n, _, v = shelves[k]
            waiting = [b for b in boxes if b["kind"] == k]
            stock = n + sum(b["items"] for b in waiting)
            if stock >= BOX_ITEMS:
                continue
            if waiting:
                variant = waiting[0]["variant"]
            else:
                fresh = [p for p in unlocked if kind_variant(p)[0] == k and p not in self.store.stocked]
                if fresh:
                    # A line the store has never had: its box waits until the shelf is empty.
                    variant = kind_variant(fresh[0])[1]
                elif n > 0:
                    variant = v
                else:
                    lines = [p for p in unlocked if kind_variant(p)[0] == k]
                    lines.sort(key=lambda p: (self.times_stocked.get(p, 0), p))
                    variant = kind_variant(lines[0])[1]
            product = product_number(k, variant)
            if product not in unlocked:
                raise GameError("planned an order of the locked %s" % self.catalog[product]["name"])
            price = self.catalog[product]["boxPrice"]
            boxes_wanted = 2 if stock == 0 and k == 0 else 1
            for _ in range(boxes_wanted):
                if budget >= price:
                    cart[product] = cart.get(product, 0) + 1
                    budget -= price
            if k == 0 and product not in cart and stock == 0:
                # Shirts first: the rest waits until the shirt shelf can be paid.
                break
        for p, c in cart.items():
            self.times_stocked[p] = self.times_stocked.get(p, 0) + c
        return cart

    def speed_up_delivery(self):
        g = self.g
        self.shots.take("delivery-countdown")
        orders = self.stats["orders"]
        energy = int(g.num("key TotalEnergy"))
        if orders % 4 == 1 and energy >= 3:
            g.do("click SpeedUpButton", "frames 2")
            if int(g.num("key TotalEnergy")) != energy - 3 or g.ask1("active NextDeliveryPanel") != "false":
                raise GameError("Speed up with %d energy: energy %s, countdown panel up %s" % (
                    energy, g.ask1("key TotalEnergy"), g.ask1("active NextDeliveryPanel")))
            self.stats["deliveries sped up"] += 1
        elif orders % 4 == 3 and self.ads.video_ready("WatchVideoButton"):
            g.do("click WatchVideoButton", "frames 1")
            self.ads.close_house_ad(reward=("delivery video", 0.0))
            g.do("frames 2")
            if g.ask1("active NextDeliveryPanel") != "false":
                raise GameError("the delivery video did not bring the boxes")
            self.stats["deliveries by video"] += 1
        elif orders % 4 == 2 and self.ads.enabled and energy < 3:
            self.ads.video_for_energy()
        elif orders % 6 == 5:
            self.ads.video_for_cash()

    # -- odds and ends -------------------------------------------------------------------------

    def pause_and_resume(self):
        g = self.g
        self.paused = True
        self.leave_counter()
        g.do("click PauseButton")
        if g.ask1("active HUD/PausePanel") != "true":
            raise GameError("the pause button did not open the pause panel")
        self.shots.take("pause")
        g.do("click ResumeButton")
        if g.ask1("active HUD/PausePanel") != "false":
            raise GameError("Resume left the pause panel up")
        self.stats["pauses"] += 1

    def finish(self):
        """Closes the sign and serves whoever is still in the store."""
        g = self.g
        self.leave_counter()
        if g.ask1("field %s.Shopopen" % HUB) == "true":
            g.do("look ShopSign", "tap ShopSign")
        t = 0.0
        while int(g.ask1("tagcount mainparent")) > 0:
            self.ads.handle()
            if self.counter.waiting():
                self.counter.step_in()
                self.counter.serve()
                continue
            g.do("wait 1")
            t += 1
            if t > 180:
                raise GameError("%s customer(s) still in the closed store after 3 minutes:\n%s" % (
                    g.ask1("tagcount mainparent"), self.customers_text()))
        r = self.checks("at the end, the store closed and empty")
        carried = self.store.placed - self.stats["items sold"] - r["products"]
        if carried != 0:
            raise GameError("%d item(s) left the shelves and were never paid for" % carried)

    def customers_text(self):
        g = self.g
        out = []
        for i in range(int(g.ask1("tagcount mainparent"))):
            root = "field #mainparent[%d]" % i
            name, items, node, stop = g.ask(root + ".name", root + ".SaveCustomerMovement_Cloth.pickupproducts",
                                            root + ".SaveCustomerMovement_Cloth.currentnode",
                                            root + ".SaveCustomerMovement_Cloth.stopcustomer")
            out.append("  %s: %s item(s), waypoint %s, stopped %s" % (name, items, node, stop))
        for i in range(int(g.ask1("tagcount customer"))):
            f = "field #customer[%d]" % i
            x, z, fwd, state, wp = g.ask(f + ".x", f + ".z", f + ".forward", f + ".Animator.lastState0",
                                         f + ".PathFollower.currentWaypoint")
            sx, sz = g.ask(f + ".StopVolume.x", f + ".StopVolume.z")
            out.append("  figure %d at x %s z %s facing %s, %s, heading for waypoint %s; its stop volume at %s %s" % (
                i, x, z, fwd, state, wp, sx, sz))
        out.append("  counted by the spawner: %s; at the counter: %s" % (
            g.ask1("field CustomerHandler_Coth.totalcustomers"), g.ask1("field CashCounterHandler_Cloth.currentcustomer")))
        return "\n".join(out)

    def summary(self):
        g = self.g
        t = self.now()
        unlocked = self.store.unlocked_products()
        return {
            "store time played": "%.2f h (%.0f s; whole run %.0f s)" % ((t - self.start) / 3600, t - self.start, t),
            "customers served": "%d cash, %d card" % (self.stats["cash"], self.stats["card"]),
            "orders": "%d (%d boxes)" % (self.stats["orders"], self.stats["boxes ordered"]),
            "boxes binned": self.stats["boxes binned"],
            "level": g.ask1("key levelno"),
            "level 6 reached at": ("%.0f s of store time" % self.level_times[6]) if 6 in self.level_times else "not reached",
            "products unlocked": "%d of 16" % len(unlocked),
            "products stocked": "%d" % len(self.store.stocked),
            "cash": "%s (books %r)" % (g.ask1("key Totalcash"), self.ledger.cash),
            "max live objects": "%d (registry %d; the store's own %s)" % (
                self.checks.max_objects, self.checks.max_registered, self.checks.base),
            "invariant checks": self.checks.checks,
        }
