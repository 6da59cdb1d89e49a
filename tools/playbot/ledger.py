"""The bot's own books: what the till must hold, from what the bot itself saw happen.

Cash is kept as the game keeps it, a single-precision float, and every change is applied in the
game's order (cash + amount, rounded to single precision), so the books and the till must agree
exactly, not only to the cent.
"""

import struct


def f32(x):
    return struct.unpack("<f", struct.pack("<f", float(x)))[0]


class Ledger:
    def __init__(self):
        self.cash = None  # set from the first reading of the till
        self.start = None
        self.entries = []  # (what, amount) in order
        self.bills = 0.0
        self.orders = 0.0
        self.rewards = 0.0

    def open(self, cash):
        self.cash = f32(cash)
        self.start = self.cash
        self.entries.append(("start", self.cash))

    def add(self, what, amount):
        amount = f32(amount)
        self.cash = f32(self.cash + amount)
        self.entries.append((what, amount))

    def bill(self, amount):
        self.bills += amount
        self.add("bill", amount)

    def order(self, total):
        self.orders += total
        self.cash = f32(self.cash - f32(total))
        self.entries.append(("order", -f32(total)))

    def reward(self, what, amount):
        self.rewards += amount
        self.add(what, amount)

    def recent(self, n=8):
        return ", ".join("%s %+.2f" % e for e in self.entries[-n:])


def cart_total(prices):
    """A cart's total as the store window adds it up: one box after the other, in floats."""
    t = 0.0
    for p in prices:
        t = f32(t + f32(p))
    return t
