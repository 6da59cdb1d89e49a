// The page's stand-in for the desktop's HTTP client (net/HttpGet.cpp, libcurl): the page has no
// blocking transfers. Until the configuration comes through the browser's fetch, every request
// answers at once that there is no server, so the configuration is the cached or default one.
#include "platform/net/HttpGet.h"

namespace sg {

// Nothing to start or shut down in the page.
HttpLibrary::HttpLibrary() = default;
HttpLibrary::~HttpLibrary() = default;

HttpGetResult httpGet(const std::string&, const HttpGetOptions&) {
    HttpGetResult r;
    r.error = "no HTTP client in the page";
    return r;
}

}  // namespace sg
