"""What must hold at every moment of play; a broken one ends the run with what and where."""

from game import GameError
from ledger import f32

HUB = "GpManager_Cloth"
PER_ITEM, PER_BOX, PER_CUSTOMER = 6, 100, 80
# Counter items, money on the counter, a house ad or a panel's parts come and go with a sale.
SLACK = 250


class Invariants:
    def __init__(self, game, ledger, store, stats, object_bound):
        self.g = game
        self.ledger = ledger
        self.store = store
        self.stats = stats
        self.object_bound = object_bound
        self.keys = None
        self.checks = 0
        self.max_objects = 0
        self.max_registered = 0
        self.base = None  # the store's own objects, from the first check after the tutorial

    def shelf_keys(self):
        if self.keys is None:
            self.keys = self.g.ask(*["field %s.ShelfManagers[%d].PlayerPref_Name" % (HUB, k) for k in range(4)])
        return self.keys

    def __call__(self, where):
        g = self.g
        self.checks += 1
        guide = g.ask1("key guideplayer")
        q = []
        for k in range(4):
            s = "field %s.ShelfManagers[%d]" % (HUB, k)
            q += [s + ".saveobjects", s + ".Storeitem_shelf", s + ".totalsave_cap"]
        q += ["field %s.totalstore_products" % HUB, "key Totalcash", "objects", "registered",
              "tagcount mainparent", "tagcount canPickUp", "key TotalEnergy", "key progrescash"]
        if guide == "1":
            q += ["key " + k for k in self.shelf_keys()]
        a = g.ask(*q)
        problems = []
        total = 0
        for k in range(4):
            n, items, cap = int(a[3 * k]), int(a[3 * k + 1]), int(a[3 * k + 2])
            total += n
            if n < 0 or n > cap:
                problems.append("shelf %d holds %d, it takes 0..%d" % (k + 1, n, cap))
            if items != n:
                problems.append("shelf %d counts %d but lists %d items" % (k + 1, n, items))
            if guide == "1":
                stored = a[20 + k]
                if (int(stored) if stored else 0) != n:
                    problems.append("shelf %d holds %d, its key %s stores '%s'" % (
                        k + 1, n, self.shelf_keys()[k], stored))
        hub_total = int(a[12])
        if hub_total != total:
            problems.append("the hub counts %d products, the shelves hold %d" % (hub_total, total))
        cash = float(a[13])
        if self.ledger.cash is not None and f32(cash) != self.ledger.cash:
            problems.append("the till holds %r, the books say %r (start %r + bills %.2f - orders %.2f + rewards %.2f; last: %s)" % (
                cash, self.ledger.cash, self.ledger.start, self.ledger.bills, self.ledger.orders,
                self.ledger.rewards, self.ledger.recent()))
        if cash < 0:
            problems.append("the till holds %r" % cash)
        objects, registered, customers = int(a[14]), int(a[15]), int(a[16])
        self.max_objects = max(self.max_objects, objects)
        self.max_registered = max(self.max_registered, registered)
        boxes = int(a[17])
        energy = int(a[18] or 0)
        progress = float(a[19] or 0)
        if energy < 0:
            problems.append("the energy is %d" % energy)
        if not 0 <= progress < 1.0:
            problems.append("the level bar stands at %r" % progress)
        # What the store is made of: its fixed part, and per item on a shelf, box and customer
        # what the scene builds for them (measured: 6, 98 and 60-70 objects).
        grown = PER_ITEM * total + PER_BOX * boxes + PER_CUSTOMER * customers
        if self.base is None and guide == "1":
            self.base = objects - grown
        if self.base is not None and objects > self.base + grown + SLACK:
            problems.append("%d live objects; the store's %d, %d item(s), %d box(es) and %d customer(s) "
                            "account for %d (+%d slack)" % (objects, self.base, total, boxes, customers,
                                                           self.base + grown, SLACK))
        if self.object_bound and objects > self.object_bound:
            problems.append("%d live objects, more than the bound of %d" % (objects, self.object_bound))
        # Every item that left a shelf is sold or in a customer's hands (at most 2 each).
        carried = self.store.placed - self.store.taken_back - self.stats["items sold"] - total
        if carried < 0 or carried > 2 * customers:
            problems.append("%d placed - %d sold - %d on the shelves = %d items with %d customer(s)" % (
                self.store.placed, self.stats["items sold"], total, carried, customers))
        if problems:
            raise GameError("invariant broken %s (game time %.1f s):\n  %s" % (
                where, float(g.ask1("time")), "\n  ".join(problems)))
        return dict(objects=objects, customers=customers, products=total, cash=cash, boxes=boxes)
