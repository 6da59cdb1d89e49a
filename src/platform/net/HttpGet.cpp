#include "platform/net/HttpGet.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>

namespace sg {

namespace {

struct Sink {
    std::string* body;
    size_t maxBytes;
    bool tooLong = false;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    if (sink->body->size() + n > sink->maxBytes) {
        sink->tooLong = true;
        return 0;  // makes curl stop with a write error
    }
    sink->body->append(data, n);
    return n;
}

std::atomic<int> g_started{0};

// A program that never started the library (a test) gets it started at its first fetch; the
// game starts it on its main thread first (HttpLibrary), which makes this do nothing.
void startIfNeeded() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (g_started.load() == 0) curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

// libcurl asks this often during a transfer, connecting and the TLS handshake included.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel && cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

}  // namespace

HttpLibrary::HttpLibrary() {
    if (g_started.fetch_add(1) == 0) curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpLibrary::~HttpLibrary() {
    if (g_started.fetch_sub(1) == 1) curl_global_cleanup();
}

HttpGetResult httpGet(const std::string& url, const HttpGetOptions& options) {
    startIfNeeded();
    HttpGetResult r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "could not start an HTTP transfer";
        return r;
    }
    Sink sink{&r.body, options.maxBytes};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    if (options.cancel) {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, options.cancel);
    }
    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(curl);
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        r.error = "stopped: the game is closing";
    } else if (sink.tooLong) {
        r.error = "answer longer than " + std::to_string(options.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        r.error = curl_easy_strerror(code);
    } else if (r.status != 200) {
        r.error = "HTTP status " + std::to_string(r.status);
    } else {
        r.ok = true;
    }
    if (!r.ok) r.body.clear();
    return r;
}

}  // namespace sg
