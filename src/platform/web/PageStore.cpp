/*
 * Passes questions and notices between the game and the page's storage object. Each call copes
 * with a page that has no such object, and texts come back through fixed buffers that cut longer
 * ones short.
 */
#include "platform/web/PageStore.h"

#include <emscripten.h>

#include "platform/log/Log.h"

namespace sg::pagestore {

namespace {

// The page's side is window.sgStore (web/store.js); a page without it keeps nothing.
// clang-format off
EM_JS(void, pageStoreChanged, (), {
    if (typeof sgStore !== "undefined") sgStore.changed();
});
// Bit 1 means nothing lasts in this run, bit 2 that changes are not yet durable: 5 changes with 3
// durable set bit 2.
EM_JS(int, pageStoreState, (char* problem, int size), {
    if (typeof sgStore === "undefined") {
        stringToUTF8("this page has no storage for saved games", problem, size);
        return 1;
    }
    stringToUTF8(sgStore.problem || "", problem, size);
    return (sgStore.lasting ? 0 : 1) | (sgStore.durable < sgStore.changes ? 2 : 0);
});
EM_JS(int, pageStoreOwner, (char* holder, int size), {
    if (typeof sgStore === "undefined") return 1;
    stringToUTF8(sgStore.holder || "", holder, size);
    return sgStore.owner === false ? 0 : 1;
});
EM_JS(int, pageStoreNews, (char* text, int size), {
    if (typeof sgStore === "undefined" || sgStore.news.length === 0) return 0;
    const item = sgStore.news.shift();
    stringToUTF8(item.text, text, size);
    return item.level === "error" ? 2 : 1;
});
// clang-format on

constexpr int kTextSize = 512;

}  // namespace

void written() {
    pageStoreChanged();
}

State state() {
    char problem[kTextSize] = {};
    const int flags = pageStoreState(problem, kTextSize);
    State s;
    s.problem = problem;
    s.forGood = (flags & 1) != 0;
    s.waiting = (flags & 2) != 0;
    return s;
}

bool owner(std::string& holder) {
    char text[kTextSize] = {};
    const bool owned = pageStoreOwner(text, kTextSize) != 0;
    // The caller's text changes only when the game is not owned here.
    if (!owned) holder = text;
    return owned;
}

void logNews() {
    char text[kTextSize];
    while (true) {
        text[0] = 0;
        const int level = pageStoreNews(text, kTextSize);
        if (level == 0) return;
        if (level == 2)
            log::error(text);
        else
            log::info(text);
    }
}

}  // namespace sg::pagestore
