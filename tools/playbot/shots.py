"""Screenshots of each scene and panel the bot meets (window mode only), the first time each."""

import os


class Shots:
    def __init__(self, game, folder):
        self.g = game
        self.folder = folder
        self.taken = []
        if folder:
            os.makedirs(folder, exist_ok=True)

    def take(self, name, again=False):
        if not self.folder or (name in self.taken and not again):
            return
        path = os.path.join(self.folder, name + ".png")
        # One frame first, so that what the last command changed is drawn.
        self.g.do("frames 2", 'screenshot "%s"' % path)
        self.taken.append(name)
