#pragma once
// libcurl, loaded the first time the game makes an HTTP request (only when an ads configuration
// address is set): it comes with some thirty libraries (TLS, Kerberos, LDAP) that a run without
// one never maps. These are the few functions the game calls, found by name.

#include <curl/curl.h>

#include <string>

namespace sg {

struct CurlLibrary {
    CURLcode (*globalInit)(long flags) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
};

/// The library, loaded and started (curl_global_init) once, from any thread; null, with the
/// reason in `error`, when it or one of its functions is missing or it would not start.
const CurlLibrary* curlLibrary(std::string& error);

}  // namespace sg
