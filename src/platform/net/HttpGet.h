#pragma once
// A blocking HTTP GET with a time limit and a size limit (libcurl, loaded when first needed).
// Meant for worker threads.

#include <atomic>
#include <cstddef>
#include <string>

namespace sg {

/// The HTTP library (libcurl and the TLS library under it) for the run: loaded and started once
/// on the main thread before any fetch, and shut down, freeing all it holds, once every fetch
/// has ended and before the program's exit handlers run (the TLS library cleans up in those).
/// A run that will fetch nothing (no configuration address) passes `start` false and never
/// loads it.
class HttpLibrary {
public:
    explicit HttpLibrary(bool start = true);
    ~HttpLibrary();
    HttpLibrary(const HttpLibrary&) = delete;
    HttpLibrary& operator=(const HttpLibrary&) = delete;

private:
    bool m_started = false;
};

struct HttpGetOptions {
    long timeoutMs = 3000;                ///< the whole transfer, connecting included
    long connectTimeoutMs = 2000;         ///< connecting alone
    size_t maxBytes = size_t{64} * 1024;  ///< a longer body is refused
    /// When it turns true the transfer stops within a moment (the game is closing).
    const std::atomic<bool>* cancel = nullptr;
};

struct HttpGetResult {
    bool ok = false;  ///< a complete answer with status 200 within the limits
    long status = 0;
    std::string body;
    std::string error;  ///< why it is not ok
};

HttpGetResult httpGet(const std::string& url, const HttpGetOptions& options = {});

}  // namespace sg
