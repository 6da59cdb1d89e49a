#include "platform/render/PageTextInput.h"

#if defined(__EMSCRIPTEN__)

#include <SDL.h>
#include <emscripten.h>

#include <cstring>
#include <string_view>

namespace sg::pagetext {

namespace {

// clang-format off
EM_JS(void, pageTextActive, (int on), {
    if (Module.sgTextInput) Module.sgTextInput(on !== 0);
});
// clang-format on

}  // namespace

void setActive(bool active) {
    pageTextActive(active ? 1 : 0);
}

}  // namespace sg::pagetext

// Text typed into the page's text box: SDL text input events, each a whole number of code points
// within the event's size.
extern "C" EMSCRIPTEN_KEEPALIVE void sg_page_text(const char* utf8) {
    std::string_view rest = utf8 ? utf8 : "";
    while (!rest.empty()) {
        size_t n = std::min(rest.size(), size_t{SDL_TEXTINPUTEVENT_TEXT_SIZE - 1});
        while (n < rest.size() && n > 0 && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80)
            --n;  // not inside a code point
        if (n == 0) break;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.timestamp = SDL_GetTicks();
        std::memcpy(e.text.text, rest.data(), n);
        SDL_PushEvent(&e);
        rest.remove_prefix(n);
    }
}

// A key of the page's text box the field acts on: 8 Backspace, 13 Enter, 27 Escape; `down` 1 for
// its press, 0 for its release (the page sends the release a frame later, so that the press is
// seen).
extern "C" EMSCRIPTEN_KEEPALIVE void sg_page_key(int which, int down) {
    SDL_Keycode sym = SDLK_UNKNOWN;
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    switch (which) {
        case 8:
            sym = SDLK_BACKSPACE;
            scancode = SDL_SCANCODE_BACKSPACE;
            break;
        case 13:
            sym = SDLK_RETURN;
            scancode = SDL_SCANCODE_RETURN;
            break;
        case 27:
            sym = SDLK_ESCAPE;
            scancode = SDL_SCANCODE_ESCAPE;
            break;
        default:
            return;
    }
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.timestamp = SDL_GetTicks();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    SDL_PushEvent(&e);
}

#else

namespace sg::pagetext {

void setActive(bool) {}

}  // namespace sg::pagetext

#endif
