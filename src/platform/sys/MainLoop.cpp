#include "platform/sys/MainLoop.h"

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

}  // namespace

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
void ended(int) {}

#endif

}  // namespace sg::mainloop
