#include "platform/net/HttpGet.h"

#include "platform/net/CurlLibrary.h"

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

}  // namespace

HttpGetResult httpGet(const std::string& url, const HttpGetOptions& options) {
    HttpGetResult r;
    const CurlLibrary* lib = curlLibrary(r.error);
    if (!lib) return r;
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
    CURLcode code = lib->easyPerform(curl);
    lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    lib->easyCleanup(curl);
    if (sink.tooLong) {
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
