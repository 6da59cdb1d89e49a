"""The first run: the story that sells the player the shop, then the first day's tutorial."""

from game import GameError


class Story:
    def __init__(self, game, shots, report):
        self.g = game
        self.shots = shots
        self.report = report

    def play(self, store_name):
        g = self.g
        if g.ask1("key StartScene") not in ("0", ""):
            raise GameError("a fresh data folder starts with StartScene %s" % g.ask1("key StartScene"))
        g.wait_until("exists IntroCutscene", "true", 20, 0.5, "the story scene")
        g.wait_until("visible IntroCutscene", "true", 10, 0.5, "the intro")
        self.shots.take("story-intro")
        dollars = g.ask1("text ShopPurchaseHandler.Dollars")
        if dollars != "3000":
            raise GameError("the story starts with %s dollars, not 3000" % dollars)
        g.wait_until("visible PlayableGame", "true", 90, 1.0, "the end of the intro")
        self.shots.take("story-walk")
        # Walk along the pavement towards each checkpoint shown, until the talk starts.
        walked = 0.0
        seen = set()
        while not g.visible("TalkPanel"):
            for cp in ("CheckPoint1", "CheckPoint2", "SellerCheckPoint"):
                if cp not in seen and g.visible(cp):
                    seen.add(cp)
            g.do("hold W 0.5", "frames 2")
            walked += 0.5
            if walked > 20:
                raise GameError("walked 20 s without reaching the seller (checkpoints seen: %s)" %
                                sorted(seen))
        if "SellerCheckPoint" not in seen:
            raise GameError("reached the talk without passing the seller's checkpoint")
        # The talk plays by itself; the bot listens to each line.
        lines = []
        t = 0.0
        while not g.visible("BuyPanel"):
            if g.visible("TalkPanel"):
                line = g.ask1("text TalkText")
                if line and (not lines or lines[-1] != line):
                    lines.append(line)
                    if len(lines) == 2:
                        self.shots.take("story-dialogue")
            g.do("wait 0.25")
            t += 0.25
            if t > 60:
                raise GameError("the talk went on for 60 s without the buy panel")
        if len(lines) < 2:
            raise GameError("the talk showed %d line(s): %s" % (len(lines), lines))
        self.report["dialogue lines"] = len(lines)
        self.shots.take("story-buy")
        g.do("click BuyButton")
        if g.ask1("text ShopPurchaseHandler.Dollars") != "0":
            raise GameError("buying the shop left %s dollars" % g.ask1("text ShopPurchaseHandler.Dollars"))
        g.wait_until("visible ShopNamePanel", "true", 30, 0.5, "the naming panel")
        g.do('type ShopNameField "%s"' % store_name)
        self.shots.take("story-naming")
        if g.ask1("key NameStore") != store_name:
            raise GameError("the typed name is stored as '%s'" % g.ask1("key NameStore"))
        g.do("click ShopNameConfirm")
        g.wait_until("key StartScene", "1", 20, 0.5, "the store to open")
        g.wait_until("exists GpManager_Cloth", "true", 20, 0.5, "the gameplay scene")
        if g.ask1("exists LoadingScreen") == "true":
            g.wait_until("visible LoadingScreen", "false", 20, 0.5, "the loading screen to go")
        board = g.ask1("text NameBoard.StoreNameText")
        if board != store_name:
            raise GameError("the name board shows '%s', the player typed '%s'" % (board, store_name))
        if g.ask1("key guideplayer") not in ("0", ""):
            raise GameError("the first store day starts with guideplayer %s" % g.ask1("key guideplayer"))
        self.shots.take("store-arrival")
