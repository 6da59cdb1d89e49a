"""Running the store after the first day: stock, prices, orders, deliveries, boxes."""

from game import GameError
from ledger import cart_total, f32

HUB = "GpManager_Cloth"
KINDS = ["Shirt", "Pant", "Shoes", "Bag"]
TABS = ["StoreTabT-shirts", "StoreTabTrousers", "StoreTabShoes", "StoreTabBags"]
BOX_ITEMS = 12


def product_number(kind, variant):
    return kind if variant == 0 else 4 + 3 * kind + (variant - 1)


def kind_variant(product):
    if product < 4:
        return product, 0
    return (product - 4) // 3, (product - 4) % 3 + 1


class Store:
    def __init__(self, game, ledger, shots, stats, catalog, check):
        self.g = game
        self.ledger = ledger
        self.shots = shots
        self.stats = stats
        self.catalog = catalog  # product number -> dict(cost, boxPrice, name)
        self.check = check
        self.priced = set()  # products the bot has set a price for
        self.stocked = set()  # products that have stood on a shelf
        self.placed = 0  # items the bot put on shelves
        self.taken_back = 0

    # -- what the store shows ----------------------------------------------------------------

    def shelf(self, k):
        n, name, variant = self.g.ask("field %s.ShelfManagers[%d].saveobjects" % (HUB, k),
                                      "field %s.ShelfManagers[%d].Shelfitem_name" % (HUB, k),
                                      "field %s.ShelfManagers[%d].currentbox_product" % (HUB, k))
        return int(n), name, int(variant)

    def boxes(self):
        """Every box in the store: index among #canPickUp, kind, variant, items left, open."""
        g = self.g
        n = int(g.ask1("tagcount canPickUp"))
        out = []
        for i in range(n):
            pre = "field #canPickUp[%d]" % i
            name, kind, variant, left, isopen, z = g.ask(
                pre + ".name", pre + ".ProductBoxManager_Cloth.vege_nam",
                pre + ".ProductBoxManager_Cloth.ProductNumber",
                pre + ".ProductBoxManager_Cloth.totalvege_left",
                pre + ".ProductBoxManager_Cloth.boxopen", pre + ".z")
            out.append(dict(index=i, name=name, kind=KINDS.index(kind), variant=int(variant),
                            items=int(left) + 1, open=isopen == "true", z=float(z)))
        return out

    def unlocked(self, product):
        if product < 4:
            return True
        return self.g.ask1("field %s.Productslocks[%d].activeSelf" % (HUB, product - 4)) == "false"

    def unlocked_products(self):
        g = self.g
        states = g.ask(*["field %s.Productslocks[%d].activeSelf" % (HUB, i) for i in range(12)])
        return [p for p in range(16) if p < 4 or states[p - 4] == "false"]

    # -- prices --------------------------------------------------------------------------------

    def set_price(self, k, tutorial=False):
        g = self.g
        tag = "%s.ShelfManagers[%d].PriceTag" % (HUB, k)
        for attempt in range(5):
            if not tutorial:
                g.do("goto " + tag)
            g.do("look " + tag, "frames 1", "tap " + tag)
            if g.visible("SetItemPricePanel"):
                break
            # A customer between the player and the tag: a moment later.
            g.do("wait 0.7")
        if not g.visible("SetItemPricePanel"):
            raise GameError("tapping shelf %d's price tag did not open the price panel" % (k + 1))
        self.shots.take("price-panel")
        n, name, variant = self.shelf(k)
        product = product_number(KINDS.index(name), variant)
        cost = self.catalog[product]["cost"]
        shown_cost = g.ask1("text %s.CostValue_txt" % HUB)
        if shown_cost != "$ %.1f" % cost:
            raise GameError("the price panel shows cost %s for %s (cost %.2f)" % (
                shown_cost, self.catalog[product]["name"], cost))
        # The tutorial's shirts at 5; later each product at 25 to 35 % over its cost.
        price = 5.0 if tutorial else round(cost * (1.25 + 0.05 * (product % 3)), 2)
        g.do("slide PriceSlider %g" % price)
        want = "$ %.1f" % f32(price)
        got, tagtext, record = g.ask("text %s.NewPrice_txt" % HUB,
                                     "text %s.ShelfManagers[%d].SellPrice_" % (HUB, k),
                                     "field %s.Itemprice_[%d].SetOwn_Price" % (HUB, product))
        if got != want or tagtext != "%.1f $" % f32(price) or f32(float(record)) != f32(price):
            raise GameError("price %g for %s: panel %s, shelf tag %s, record %s" % (
                price, self.catalog[product]["name"], got, tagtext, record))
        g.do("click PriceDone")
        if g.visible("SetItemPricePanel"):
            raise GameError("Done left the price panel up")
        self.priced.add(product)
        self.stats["prices set"] += 1

    # -- the computer --------------------------------------------------------------------------

    def open_computer(self):
        g = self.g
        g.do("goto ComputerDesk", "tap ComputerDesk")
        if g.ask1("active StoreWindow") != "true":
            raise GameError("tapping the computer did not open the stock store")

    def buy(self, cart, tutorial=False):
        """Orders {product: boxes} on the open stock store; pays from the till."""
        g = self.g
        prices = []
        for product, boxes in sorted(cart.items()):
            kind, _ = kind_variant(product)
            if not tutorial:
                g.do("click " + TABS[kind])
                if not g.visible("StoreRow%d" % product):
                    raise GameError("the %s tab does not show %s" % (TABS[kind], self.catalog[product]["name"]))
            row = "StoreRow%d" % product
            g.do("click %s/AddButton" % row)
            for _ in range(boxes - 1):
                g.do("click %s/PlusButton" % row)
            amount = g.ask1("text %s/AmountWell/Amount" % row)
            if amount != str(boxes):
                raise GameError("%d box(es) of %s in the cart, the row shows %s" % (
                    boxes, self.catalog[product]["name"], amount))
            prices += [self.catalog[product]["boxPrice"]] * boxes
        total = cart_total(prices)
        shown = g.ask1("text CartTotalBar/CartTotal")
        if f32(float(shown)) != total:
            raise GameError("cart of %s: total shows %s, the boxes cost %r" % (cart, shown, total))
        self.shots.take("stock-store-cart-tutorial" if tutorial else "stock-store")
        before = g.num("key Totalcash")
        g.do("click StoreBuyButton")
        if g.ask1("active StoreWindow") != "false" or g.ask1("active NextDeliveryPanel") != "true":
            raise GameError("buying %s (total %r, cash %r) did not start a delivery" % (cart, total, before))
        self.ledger.order(total)
        after = g.num("key Totalcash")
        if f32(after) != f32(f32(before) - total):
            raise GameError("an order of %r took the till from %r to %r" % (total, before, after))
        self.stats["orders"] += 1
        self.stats["boxes ordered"] += sum(cart.values())
        self.check("after an order")

    # -- carrying ------------------------------------------------------------------------------

    def pick(self, box):
        g = self.g
        ref = "#canPickUp[%d]" % box["index"]
        g.do("goto " + ref, "frames 1", "tap " + ref)
        if g.ask1("field %s.pickupbox" % HUB) != "true":
            # From the doorway a box further out may need a second step closer.
            g.do("goto " + ref, "frames 2", "tap " + ref)
        if g.ask1("field %s.pickupbox" % HUB) != "true":
            raise GameError("could not pick up the %s box at z %.2f" % (KINDS[box["kind"]], box["z"]))

    def held(self, what):
        return self.g.ask1("field %s.CurrenPickBox.ProductBoxManager_Cloth.%s" % (HUB, what))

    def fill(self, k):
        """Puts items from the open box in hand onto shelf k until one of them is done."""
        g = self.g
        g.do("goto Shelf_%d" % (k + 1), "wait 0.5")
        if int(g.num("field %s.CurrentShelf_Number" % HUB)) != k:
            raise GameError("looking at shelf %d, the hub sees shelf %s" % (
                k + 1, g.ask1("field %s.CurrentShelf_Number" % HUB)))
        self.shots.take("box-at-shelf")
        use_key = False
        while True:
            n = int(g.num("field %s.ShelfManagers[%d].saveobjects" % (HUB, k)))
            left = int(self.held("totalvege_left")) + 1
            if left <= 0 or n >= 24:
                return left
            # Taps on the shelf and the P key take turns, as a player's hands would.
            for attempt in range(6):
                g.do("key P" if use_key else "tap Shelf_%d" % (k + 1), "wait 0.3")
                use_key = not use_key
                # A customer may take from the shelf meanwhile: the box tells what was placed.
                left2 = int(self.held("totalvege_left")) + 1
                if left2 == left - 1:
                    break
                if left2 != left:
                    raise GameError("a placement on shelf %d took the box from %d to %d items" % (k + 1, left, left2))
                # Something came between (a customer at the shelf): look again a moment later.
                self.stats["placements retried"] += 1
                g.do("wait 0.5", "goto Shelf_%d" % (k + 1), "wait 0.2")
            else:
                raise GameError("six placements on shelf %d (%d items, %s) from the %s box (%s, %d left, open %s) "
                                "placed nothing; the hub aims at shelf %s, watching %s" % (
                                    k + 1, n, self.shelf(k)[1:], self.held("vege_nam"), self.held("ProductNumber"),
                                    left, self.held("boxopen"), g.ask1("field %s.CurrentShelf_Number" % HUB),
                                    g.ask1("field %s.Watchobjects" % HUB)))
            self.placed += 1

    def bin_held(self):
        g = self.g
        for attempt in range(4):
            # Counted by the empty boxes: a delivery may bring full ones meanwhile.
            before = sum(1 for b in self.boxes() if b["items"] == 0)
            g.do("goto Dustbin", "frames 2")
            if g.ask1("field %s.watchdisbin" % HUB) != "true":
                raise GameError("the dustbin does not notice the player with a box looking at it")
            self.shots.take("dustbin")
            g.do("key T", "wait 0.8")
            if g.ask1("field %s.pickupbox" % HUB) != "false":
                raise GameError("T at the dustbin left the box in the player's hands")
            empty = [b for b in self.boxes() if b["items"] == 0]
            if len(empty) == before - 1:
                self.stats["boxes binned"] += 1
                return
            if len(empty) != before:
                raise GameError("one empty box thrown at the bin took the empty boxes from %d to %d" % (
                    before, len(empty)))
            # It went past the bin (someone walked between): pick the empty box up again.
            self.stats["bin throws missed"] += 1
            empty.sort(key=lambda b: abs(b["z"]))
            self.pick(empty[0])
            if int(self.held("totalvege_left")) != -1:
                raise GameError("picking up the missed empty box took a box with items instead")
        raise GameError("four throws at the bin and the empty box is still there")

    def put_down_held(self):
        """Closes the box in hand and puts it by the computer for later."""
        g = self.g
        if self.held("boxopen") == "true":
            g.do("click CloseBoxButton")
        # Thrown against the desk it lands on the floor in front of it. (E lets go of it too,
        # but the hub then still counts it as carried, and only E picks anything up again.)
        g.do("goto ComputerDesk", "key T", "wait 1.5")
        if g.ask1("field %s.pickupbox" % HUB) != "false":
            raise GameError("T did not set the box down")
        self.stats["boxes set aside"] += 1

    def restock(self):
        """Fills every shelf that has room for a box from the boxes in the store."""
        did = False
        misses = 0
        for k in range(4):
            while misses < 4:
                n, name, variant = self.shelf(k)
                if n > 24 - BOX_ITEMS and n > 0:
                    break
                fits = [b for b in self.boxes() if b["kind"] == k and (n == 0 or b["variant"] == variant)]
                if not fits:
                    break
                # Opened boxes first, then the fullest fits the room.
                fits.sort(key=lambda b: (b["items"], b["z"]))
                self.pick(fits[0])
                did = True
                # The tap takes the box in sight, which may be another one in front of it.
                kind = KINDS.index(self.held("vege_nam"))
                box_variant = int(self.held("ProductNumber"))
                hn, _, hv = self.shelf(kind)
                if hn > 0 and (hv != box_variant or hn >= 24):
                    misses += 1
                    self.stats["other box picked"] += 1
                    self.put_down_held()
                    continue
                if self.held("boxopen") != "true":
                    self.g.do("click OpenBoxButton")
                left = self.fill(kind)
                product = product_number(kind, box_variant)
                self.stocked.add(product)
                if left <= 0:
                    self.bin_held()
                else:
                    self.put_down_held()
                if product not in self.priced:
                    self.set_price(kind)
                self.check("after restocking shelf %d" % (kind + 1))
        return did
