/*
 * Opens links in a new browser tab and logs each one.
 */
#include "platform/web/PageLinks.h"

#include <emscripten.h>

#include <string>

#include "platform/log/Log.h"

namespace sg::pagelinks {

namespace {

// clang-format off
EM_JS(void, pageOpenTab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});
// clang-format on

}  // namespace

bool openTab(std::string_view url) {
    // A view need not end in a null character, which the page's side needs to find the end.
    const std::string link(url);
    pageOpenTab(link.c_str());
    log::info("links: opened in a new tab: " + link);
    return true;
}

}  // namespace sg::pagelinks
