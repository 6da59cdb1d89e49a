/*
 * Queues script lines sent by the page until the game takes them, oldest first. The page's
 * exported calls append lines and set the closed flag; the game's side polls the same queue.
 */
#include "platform/web/PageLines.h"

#include <emscripten.h>

#include <deque>
#include <string_view>

namespace sg::pagelines {

namespace {

struct Queue {
    std::deque<std::string> lines;
    bool closed = false;
};

Queue& queue() {
    static Queue q;
    return q;
}

}  // namespace

bool next(std::string& line) {
    Queue& q = queue();
    if (q.lines.empty()) return false;
    line = std::move(q.lines.front());
    q.lines.pop_front();
    return true;
}

bool ended() {
    // Closing alone is not the end: lines still queued are handed out first.
    return queue().closed && queue().lines.empty();
}

}  // namespace sg::pagelines

// Called by the page (Module.ccall): one or more lines, split at line breaks.
extern "C" EMSCRIPTEN_KEEPALIVE void sg_page_script(const char* text) {
    auto& q = sg::pagelines::queue();
    std::string_view rest = text ? text : "";
    while (true) {
        const size_t nl = rest.find('\n');
        // "a\nb" gives two lines, "a\n" gives "a" and an empty line.
        q.lines.emplace_back(rest.substr(0, nl));
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void sg_page_script_end() {
    sg::pagelines::queue().closed = true;
}
