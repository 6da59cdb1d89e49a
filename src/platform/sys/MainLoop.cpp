#include "platform/sys/MainLoop.h"

#include <utility>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace sg::mainloop {

#if defined(__EMSCRIPTEN__)

namespace {

// The page's side (web/page.js): the next animation frame, and its hooks when it has them.
// clang-format off
EM_ASYNC_JS(void, nextAnimationFrame, (), {
    await new Promise((resolve) => requestAnimationFrame(resolve));
});
EM_JS(void, pageFirstFrame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});
EM_JS(void, pageGameExit, (int code), {
    if (Module.onGameExit) Module.onGameExit(code);
});
// clang-format on

bool g_framed = false;
std::function<void()> g_whenHidden;

}  // namespace

void whenHidden(std::function<void()> keep) {
    g_whenHidden = std::move(keep);
}

void endFrame() {
    if (!g_framed) pageFirstFrame();
    g_framed = true;
    nextAnimationFrame();
}

void ended(int exitCode) {
    pageGameExit(exitCode);
}

#else

void endFrame() {}
// The page keeps the function (it is called when the tab hides); the desktop has no such moment.
void whenHidden(std::function<void()>) {}  // NOLINT(performance-unnecessary-value-param)
void ended(int) {}

#endif

}  // namespace sg::mainloop

#if defined(__EMSCRIPTEN__)
// Called by the page when its tab is hidden (web/page.js).
extern "C" EMSCRIPTEN_KEEPALIVE void sg_page_hidden() {
    if (sg::mainloop::g_whenHidden) sg::mainloop::g_whenHidden();
}
#endif
