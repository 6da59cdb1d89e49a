#include "platform/net/HttpGet.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>

#include "platform/sys/SharedLibrary.h"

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

// libcurl asks this often during a transfer, connecting and the TLS handshake included.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel && cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

// libcurl comes with some thirty libraries (TLS, Kerberos, LDAP): the game loads it with its
// first request, which only an ads configuration address makes, so a run without one never maps
// them. These are the few functions it calls, found by name.
struct CurlLibrary {
    CURLcode (*globalInit)(long flags) = nullptr;
    void (*globalCleanup)() = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
};

/// The library and its functions, loaded once, from any thread; null, with the reason in
/// `error`, when it or one of its functions is missing.
const CurlLibrary* curlLibrary(std::string& error) {
    static CurlLibrary curl;
    static std::string failure;
    static const bool loaded = [] {
        // Debian's libcurl4 (OpenSSL), or the GnuTLS build of the same interface.
        SharedLibrary lib({"libcurl.so.4", "libcurl-gnutls.so.4"});
        lib.find(curl.globalInit, "curl_global_init");
        lib.find(curl.globalCleanup, "curl_global_cleanup");
        lib.find(curl.easyInit, "curl_easy_init");
        lib.find(curl.easySetopt, "curl_easy_setopt");
        lib.find(curl.easyPerform, "curl_easy_perform");
        lib.find(curl.easyGetinfo, "curl_easy_getinfo");
        lib.find(curl.easyCleanup, "curl_easy_cleanup");
        lib.find(curl.easyStrerror, "curl_easy_strerror");
        if (!lib.error().empty()) {
            failure = "the HTTP library " + lib.error();
            return false;
        }
        return true;
    }();
    if (!loaded) error = failure;
    return loaded ? &curl : nullptr;
}

std::atomic<int> g_started{0};

// A program that never started the library (a test) gets it started at its first fetch; the
// game starts it on its main thread first (HttpLibrary), which makes this do nothing.
bool startIfNeeded(const CurlLibrary& lib) {
    static std::once_flag once;
    static bool ok = true;
    std::call_once(once, [&lib] {
        if (g_started.load() == 0) ok = lib.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    });
    return ok;
}

}  // namespace

HttpLibrary::HttpLibrary(bool start) {
    if (!start) return;
    std::string error;
    const CurlLibrary* lib = curlLibrary(error);
    if (!lib) return;  // a fetch says why
    if (g_started.fetch_add(1) == 0) lib->globalInit(CURL_GLOBAL_DEFAULT);
    m_started = true;
}

HttpLibrary::~HttpLibrary() {
    if (!m_started) return;
    std::string error;
    if (const CurlLibrary* lib = curlLibrary(error); lib && g_started.fetch_sub(1) == 1)
        lib->globalCleanup();
}

HttpGetResult httpGet(const std::string& url, const HttpGetOptions& options) {
    HttpGetResult r;
    const CurlLibrary* lib = curlLibrary(r.error);
    if (!lib) return r;
    if (!startIfNeeded(*lib)) {
        r.error = "the HTTP library would not start";
        return r;
    }
    CURL* curl = lib->easyInit();
    if (!curl) {
        r.error = "could not start an HTTP transfer";
        return r;
    }
    Sink sink{&r.body, options.maxBytes};
    lib->easySetopt(curl, CURLOPT_URL, url.c_str());
    lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easySetopt(curl, CURLOPT_TIMEOUT_MS, options.timeoutMs);
    lib->easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    lib->easySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    lib->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, &onData);
    lib->easySetopt(curl, CURLOPT_WRITEDATA, &sink);
    if (options.cancel) {
        lib->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
        lib->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
        lib->easySetopt(curl, CURLOPT_XFERINFODATA, options.cancel);
    }
    CURLcode code = lib->easyPerform(curl);
    lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    lib->easyCleanup(curl);
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        r.error = "stopped: the game is closing";
    } else if (sink.tooLong) {
        r.error = "answer longer than " + std::to_string(options.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        r.error = lib->easyStrerror(code);
    } else if (r.status != 200) {
        r.error = "HTTP status " + std::to_string(r.status);
    } else {
        r.ok = true;
    }
    if (!r.ok) r.body.clear();
    return r;
}

}  // namespace sg
