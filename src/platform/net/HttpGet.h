#pragma once
// A blocking HTTP GET with a time limit and a size limit (libcurl). Meant for worker threads.

#include <cstddef>
#include <string>

namespace sg {

struct HttpGetOptions {
    long timeoutMs = 3000;         ///< the whole transfer, connecting included
    long connectTimeoutMs = 2000;  ///< connecting alone
    size_t maxBytes = 64 * 1024;   ///< a longer body is refused
};

struct HttpGetResult {
    bool ok = false;  ///< a complete answer with status 200 within the limits
    long status = 0;
    std::string body;
    std::string error;  ///< why it is not ok
};

HttpGetResult httpGet(const std::string& url, const HttpGetOptions& options = {});

}  // namespace sg
