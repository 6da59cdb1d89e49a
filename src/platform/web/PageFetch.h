#pragma once
// The configuration's HTTP GET in the page: the browser's fetch, which runs while the game plays
// (the page never blocks). The desktop's rules hold (net/HttpGet.h): an answer counts only with
// status 200, whole within `timeoutMs` and at most `maxBytes` long; redirects are not followed;
// only http and https addresses (relative ones are taken from the page's own).

#include <string>

#include "platform/net/HttpGet.h"

namespace sg::pagefetch {

/// Starts a GET of `url`; its answer is taken with `take`.
int start(const std::string& url, const HttpGetOptions& options);
/// The answer of fetch `id` once it is in (true; the fetch is then forgotten), else false.
bool take(int id, HttpGetResult& result);
/// Stops fetch `id` and forgets it (its answer is never taken).
void cancel(int id);

}  // namespace sg::pagefetch
