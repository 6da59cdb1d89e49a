#pragma once
// The app's frame loop and the page. On the desktop the loop runs as fast as the window's buffer
// swap lets it. The page may never block the browser, so there the end of each frame hands
// control back to the browser until its next animation frame (compiled with Asyncify, which
// keeps the loop's state while the browser runs; see cmake/WebPage.cmake).

#include <functional>

namespace sg::mainloop {

/// The end of one frame of the app's loop: returns at once on the desktop; in the page it
/// returns at the browser's next animation frame, the page's events and drawing having gone on
/// meanwhile. The first call tells the page the first frame is drawn (Module.onFirstFrame()).
void endFrame();

/// What the app keeps when the page is hidden (another tab in front, the phone's screen off,
/// another app): the browser stops a hidden page's frames and may end it without another word,
/// so `keep` runs at once then, between two frames (called by web/page.js). Never on the desktop,
/// whose game ends through its own loop.
void whenHidden(std::function<void()> keep);

/// The game has ended with `exitCode`: tells the page (Module.onGameExit(code)); nothing on the
/// desktop.
void ended(int exitCode);

}  // namespace sg::mainloop
