/*
 * Resolves libcurl's functions by name on the first call, starts the library, and gives later
 * callers the same table or the same stored failure.
 */
#include "platform/net/CurlLibrary.h"

#include "platform/sys/SharedLibrary.h"

namespace sg {

const CurlLibrary* curlLibrary(std::string& error) {
    static CurlLibrary curl;
    static std::string failure;
    // A static's initializer runs once, with other threads waiting for it, so a failed load is not
    // retried.
    static const bool loaded = [] {
        // Debian's libcurl4 (OpenSSL), or the GnuTLS build of the same interface.
        SharedLibrary lib({"libcurl.so.4", "libcurl-gnutls.so.4"});
        lib.find(curl.globalInit, "curl_global_init");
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
        // Global start-up comes before the table is handed out, so no caller can create an easy
        // handle too early.
        if (curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            failure = "the HTTP library would not start";
            return false;
        }
        return true;
    }();
    if (!loaded) error = failure;
    return loaded ? &curl : nullptr;
}

}  // namespace sg
