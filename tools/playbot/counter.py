"""Serving at the cash counter with the real controls: scan each item, take the payment, give
exact change from the till's notes and coins, or type the bill on the card keypad."""

from game import GameError
from ledger import f32

# The till, largest first: (button, value in cents).
TILL = [("Note20", 2000), ("Note10", 1000), ("Note5", 500), ("Note1", 100),
        ("Coin0", 50), ("Coin1", 25), ("Coin2", 10), ("Coin3", 5), ("Coin4", 1)]

COUNTER = "CashCounterHandler_Cloth"


def change_buttons(cents):
    """The notes and coins that make up `cents`, fewest first (the till has every value)."""
    out = []
    for name, value in TILL:
        while cents >= value:
            out.append(name)
            cents -= value
    return out


def money_text(text):
    """'7.37 $' -> 7.37"""
    if not text.endswith(" $"):
        raise GameError("'%s' is no amount of money" % text)
    return float(text[:-2])


def keypad_presses(entry):
    return ["CardPaymentPanel/" + ("KeyPoint" if ch == "." else "Key" + ch) for ch in entry]


class Counter:
    def __init__(self, game, ledger, shots, stats, check):
        self.g = game
        self.ledger = ledger
        self.shots = shots
        self.stats = stats
        self.check = check  # the invariants, run after each sale
        self.cards = 0

    def behind(self):
        return self.g.ask1("active CashCounterPlayer") == "true"

    def step_in(self):
        g = self.g
        if self.behind():
            return
        g.do("goto CashCounter", "tap CashCounter")
        if not self.behind():
            raise GameError("tapping the counter did not put the player behind it")

    def leave(self):
        if self.behind():
            self.g.do("click LeaveCounterButton")
            if self.behind():
                raise GameError("Leave counter left the player behind the counter")
        self.message_gone()

    def message_gone(self):
        """A sale's "Checkout complete!" covers the middle of the screen for two seconds, and a
        tap there lands on it, as a finger's would: the next tap waits until it has gone."""
        self.g.wait_until("visible CheckoutMessage", "false", 3, 0.25, "the checkout message to go")

    def waiting(self):
        """Items on the counter, or a payment held out."""
        a, b = self.g.ask("tagcount PurchaseFruit", "tagcount cashreceive")
        return int(a) > 0 or int(b) > 0

    def serve(self, tutorial=False):
        """Serves the customer at the counter; returns 'cash' or 'card'."""
        g = self.g
        self.message_gone()
        self.shots.take("counter-bill")
        scanned = 0
        t = 0.0
        while True:
            items, payment = (int(x) for x in g.ask("tagcount PurchaseFruit", "tagcount cashreceive"))
            if payment > 0:
                break
            if items == 0:
                t += 0.1
                g.do("wait 0.1")
            else:
                before = g.num("field %s.totalbill_" % COUNTER)
                g.do("tap #PurchaseFruit")
                after = g.num("field %s.totalbill_" % COUNTER)
                if after > before:
                    scanned += 1
                # The scanned item goes into the bag and is gone a second later.
                left = items
                waited = 0.0
                while left >= items and waited < 3:
                    g.do("wait 0.2")
                    waited += 0.2
                    left = int(g.ask1("tagcount PurchaseFruit"))
                t += waited
            if t > 20:
                raise GameError("20 s at the counter without a payment (%d item(s) scanned)" % scanned)
        bill = g.num("field %s.totalbill_" % COUNTER)
        shown = g.ask1("text %s.TotalCash_txt" % COUNTER)
        if shown != "%.1f $" % bill:
            raise GameError("the bill of %r shows as '%s'" % (bill, shown))
        if bill <= 0:
            raise GameError("a payment is held out for a bill of %r" % bill)
        self.shots.take("counter-payment")
        # Whatever is to be cleared before the tap (an offer may pay) goes before the till is read.
        if g.before_tap:
            g.before_tap()
        cash_before = g.num("key Totalcash")
        px, pz = (float(v) for v in g.ask("field #cashreceive.x", "field #cashreceive.z"))
        if abs(px - 3.25) > 1.0 or abs(pz - 4.2) > 1.0:
            raise GameError("a payment is held out at x %.2f z %.2f, away from the counter (bill %r, "
                            "%s payment(s) out, customer at the counter: %s)" % (
                                px, pz, bill, g.ask1("tagcount cashreceive"),
                                g.ask1("field %s.currentcustomer" % COUNTER)))
        for attempt in range(5):
            g.do("tap #cashreceive")
            cash_panel, card_panel = g.visible("CashPaymentPanel"), g.visible("CardPaymentPanel")
            if cash_panel or card_panel or int(g.ask1("tagcount cashreceive")) == 0:
                break
            # Someone in the way of the tap (the next customer stepping up): again in a moment.
            self.stats["payment taps retried"] += 1
            g.do("wait 0.5")
        if cash_panel == card_panel:
            raise GameError("after taking the payment: cash panel %s, card panel %s" % (cash_panel, card_panel))
        if cash_panel:
            self.pay_cash(bill)
            kind = "cash"
        else:
            self.pay_card(bill)
            kind = "card"
        if g.visible("CashPaymentPanel") or g.visible("CardPaymentPanel"):
            raise GameError("the %s panel is still up after the sale" % kind)
        self.ledger.bill(bill)
        self.stats[kind] += 1
        self.stats["items sold"] += scanned
        cash_after = g.num("key Totalcash")
        if f32(f32(cash_before) + f32(bill)) != f32(cash_after):
            raise GameError("a %s sale of %r took the till from %r to %r" % (kind, bill, cash_before, cash_after))
        self.after_sale(tutorial)
        return kind

    def pay_cash(self, bill):
        g = self.g
        given, due, zero = g.ask("text %s.Receivepayment_txt" % COUNTER,
                                 "text %s.Changecash_txt" % COUNTER,
                                 "text %s.Givencash_txt" % COUNTER)
        change = money_text(due)
        if change < 0 or change > 50.005:
            raise GameError("change due %s on a bill of %r (the customer gives %s)" % (due, bill, given))
        if money_text(zero) != 0:
            raise GameError("the till starts a sale with %s given" % zero)
        self.shots.take("counter-cash")
        presses = change_buttons(int(round(change * 100)))
        for b in presses:
            g.do("click CashPaymentPanel/" + b)
        counted, colour = g.ask("text %s.Givencash_txt" % COUNTER,
                                "field %s.Givencash_txt.color" % COUNTER)
        if counted != due or colour != "0,1,0,1":
            raise GameError("handed %s (%s) for change due %s; the till shows %s in %s" % (
                " ".join(presses) or "nothing", len(presses), due, counted, colour))
        self.shots.take("counter-change-given")
        g.do("click CashPaymentPanel/OkButton")

    def pay_card(self, bill):
        g = self.g
        self.cards += 1
        entry = "%.1f" % bill
        # A player types "13" as often as "13.0".
        if entry.endswith(".0") and self.cards % 2 == 0:
            entry = entry[:-2]
        self.shots.take("counter-card")
        for key in keypad_presses(entry):
            g.do("click " + key)
        shown = g.ask1("text CardPaymentPanel/Display/Entry")
        if shown != entry:
            raise GameError("typed %s on the keypad, it shows '%s'" % (entry, shown))
        self.shots.take("counter-card-typed")
        g.do("click CardPaymentPanel/ConfirmKey")
        if g.visible("CardPaymentPanel/WrongAmount"):
            raise GameError("the keypad refused %s for a bill of %r" % (entry, bill))

    def after_sale(self, tutorial):
        """The sale's own panels: the bonus of the tutorial's third sale, a new level."""
        g = self.g
        if g.visible("BonusPanel"):
            self.shots.take("bonus")
            g.do("click BonusClose")
            self.ledger.reward("bonus", 1.0)
            self.stats["bonuses"] += 1
        if g.visible("LevelUpPanel"):
            # The new level's card comes over the rate-us question: read and closed first.
            self.shots.take("level-up-card")
            g.do("click LevelUpClose")
            if g.visible("LevelUpPanel"):
                raise GameError("'Great!' left the level-up card up")
            self.stats["level cards"] += 1
        if g.visible("RateUsPanel"):
            self.shots.take("level-up-rate-us")
            g.do("click RateLaterButton")
            if g.visible("RateUsPanel"):
                raise GameError("'Not now' left the rate-us question up")
            self.stats["rate-us asked"] += 1
        self.check("after a %s sale" % ("tutorial" if tutorial else "store"))
