"""Ads in play: the loopback configuration server that switches them on, and what the bot does
with what they bring (house ads to close, reward offers to take or decline)."""

import http.server
import json
import threading

from game import GameError

CONFIG_ON = {"_adsEnabler": True, "Banner_Enabler": True, "Enable_InterstitialAds": True,
             "Enable_AppOpneOnGameStart": False, "Enable_NativeAds": False}


class ConfigServer:
    """Serves the ads configuration as JSON on 127.0.0.1 (a port of the system's choosing)."""

    def __init__(self, config):
        body = json.dumps(config).encode()
        self.requests = 0
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                outer.requests += 1
                self.send_response(200)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = "http://127.0.0.1:%d/config.json" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Ads:
    def __init__(self, game, ledger, shots, stats, enabled):
        self.g = game
        self.ledger = ledger
        self.shots = shots
        self.stats = stats
        self.enabled = enabled
        self.offers = 0

    def house_ad_up(self):
        return self.g.ask1("exists HouseAd") == "true" and self.g.visible("HouseAd")

    def close_house_ad(self, reward=None):
        """Lets the house ad on screen run until it can be closed, then closes it. With
        `reward` (what, amount), the reward must have been paid by then."""
        g = self.g
        if not self.enabled:
            raise GameError("a house ad is on screen with the ads off")
        rewarded = g.ask1("field HouseAd.HouseAdPlayer.rewarded") == "true"
        self.shots.take("house-ad-rewarded" if rewarded else "house-ad")
        g.wait_until("visible HouseAd/Backdrop/CloseButton", "true", 10, 0.25, "the house ad's close control")
        paid = g.ask1("field HouseAd.HouseAdPlayer.rewardPaid") == "true"
        if reward:
            if not paid:
                raise GameError("the rewarded ad for %s ran its time without paying" % reward[0])
            self.ledger.reward(reward[0], reward[1])
            self.stats["rewards"] += 1
        g.do("click HouseAd/Backdrop/CloseButton", "frames 2")
        if g.ask1("exists HouseAd") == "true":
            raise GameError("the house ad's close control left it on screen")
        self.stats["house ads closed"] += 1

    def handle(self):
        """Deals with whatever the ads put up; returns True when it did something."""
        g = self.g
        did = False
        if self.house_ad_up():
            # Not asked for: an interstitial (after a loading screen, after leaving the counter).
            self.close_house_ad()
            did = True
        if g.visible("OfferPanel"):
            self.offers += 1
            self.shots.take("offer")
            before = g.num("key Totalcash")
            video = self.video_ready("OfferAcceptButton")
            if self.offers % 3 != 0 and video:
                g.do("click OfferAcceptButton", "frames 1")
                self.stats["offers taken"] += 1
                self.close_house_ad(reward=("offer", 5.0))
            elif self.offers % 3 != 0:
                # No video to watch: the offer says so and stays up for its other answer.
                g.do("click OfferAcceptButton", "frames 1")
                if g.num("key Totalcash") != before or self.house_ad_up():
                    raise GameError("the offer without a video played an ad or paid")
                if not g.visible("OfferPanel") or g.ask1("text OfferPanel/Card/Text") != \
                        "No video right now: try again later":
                    raise GameError("the offer's Watch video without a video did not say so")
                g.do("click OfferDeclineButton", "frames 1")
                self.stats["offers without a video"] += 1
            else:
                g.do("click OfferDeclineButton", "frames 1")
                self.stats["offers declined"] += 1
                if self.enabled and self.house_ad_up():
                    self.close_house_ad()
            if g.visible("OfferPanel"):
                raise GameError("the offer panel stayed up after an answer")
            did = True
        return did

    def video_ready(self, control):
        """Whether the video control shows a video to watch (never with the ads off)."""
        ready = self.g.ask1("field %s.VideoControl.available" % control) == "true"
        if ready and not self.enabled:
            raise GameError("with the ads off %s shows a video to watch" % control)
        return ready

    def no_video_said(self, control):
        """A press of a video control without a video: the notice says so, nothing is paid."""
        g = self.g
        cash, energy = g.num("key Totalcash"), g.num("key TotalEnergy")
        g.do("click " + control, "frames 1")
        if self.house_ad_up() or g.num("key Totalcash") != cash or g.num("key TotalEnergy") != energy:
            raise GameError("%s without a video played an ad or paid" % control)
        if not g.visible("NoticePanel") or g.ask1("text NoticePanel") != \
                "No video right now: try again later":
            raise GameError("%s without a video did not say so" % control)

    def video_for_cash(self):
        """The +$10 reward card."""
        g = self.g
        if not self.video_ready("RewardCashButton"):
            self.no_video_said("RewardCashButton")
            return
        before = g.num("key Totalcash")
        g.do("click RewardCashButton", "frames 1")
        if self.enabled:
            self.close_house_ad(reward=("video cash", 10.0))
        elif self.house_ad_up() or g.num("key Totalcash") != before:
            raise GameError("with the ads off the cash card played an ad or paid")
        self.stats["reward cards"] += 1

    def video_for_energy(self):
        g = self.g
        if not self.video_ready("RewardEnergyButton"):
            self.no_video_said("RewardEnergyButton")
            return
        before = g.num("key TotalEnergy")
        g.do("click RewardEnergyButton", "frames 1")
        if self.enabled:
            self.close_house_ad(reward=("video energy", 0.0))
            if g.num("key TotalEnergy") != before + 3:
                raise GameError("the energy video took energy from %g to %g" % (before, g.num("key TotalEnergy")))
        elif g.num("key TotalEnergy") != before:
            raise GameError("with the ads off the energy card gave energy")
        self.stats["reward cards"] += 1
