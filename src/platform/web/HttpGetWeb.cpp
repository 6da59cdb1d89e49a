// The page's stand-in for the desktop's HTTP client (net/HttpGet.cpp, libcurl): the page has no
// blocking transfers. The configuration comes through the browser's fetch instead
// (web/PageFetch, from RemoteConfigService); a blocking request answers at once that there is
// no server here.
#include "platform/net/HttpGet.h"

namespace sg {

// Nothing to start or shut down in the page.
HttpLibrary::HttpLibrary(bool start) : m_started(start) {}
HttpLibrary::~HttpLibrary() {
    (void)m_started;  // the browser has nothing to start or shut down
}

HttpGetResult httpGet(const std::string&, const HttpGetOptions&) {
    HttpGetResult r;
    r.error = "no blocking HTTP client in the page";
    return r;
}

}  // namespace sg
