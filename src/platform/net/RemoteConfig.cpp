#include "platform/net/RemoteConfig.h"

#include <chrono>

#include "platform/log/Log.h"
#include "platform/persist/AtomicFile.h"
#include "platform/persist/DiskWriter.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web/PageFetch.h"
#endif

namespace sg {

const char* configOriginName(ConfigOrigin origin) {
    switch (origin) {
        case ConfigOrigin::Remote:
            return "server";
        case ConfigOrigin::Cached:
            return "cached";
        case ConfigOrigin::Default:
            break;
    }
    return "default";
}

bool AppConfig::GetBool(const std::string& key, bool fallback) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return fallback;
    if (!it->is_boolean()) {
        log::warn("remote config: '" + key + "' is not true or false; taken as " +
                  (fallback ? "true" : "false"));
        return fallback;
    }
    return it->get<bool>();
}

bool AppConfig::has(const std::string& key) const {
    return m_values.contains(key);
}

std::optional<nlohmann::json> parseConfigDocument(const std::string& text, std::string& error) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    return doc;
}

RemoteConfigService& RemoteConfigService::shared() {
    static RemoteConfigService service;
    return service;
}

RemoteConfigService::~RemoteConfigService() {
    shutdown();
}

void RemoteConfigService::shutdown() {
    m_stop = true;
#if defined(__EMSCRIPTEN__)
    for (int id : m_pageFetches) pagefetch::cancel(id);
    m_pageFetches.clear();
    m_inFlight = 0;
#endif
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(m_mutex);
        workers.swap(m_workers);
    }
    for (auto& t : workers)
        if (t.joinable()) t.join();
    std::lock_guard lock(m_mutex);
    m_finished.clear();  // answers of stopped fetches are not delivered
}

RemoteConfigService::Finished RemoteConfigService::fetchNow(const std::string& address,
                                                            const std::filesystem::path& cacheFile,
                                                            HttpGetOptions http) const {
    HttpGetResult r;
    if (address.empty()) {
        r.error = "no address";
    } else {
        r = httpGet(address, http);
        if (!r.ok && http.cancel && http.cancel->load()) return {ConfigOrigin::Default, {}};
    }
    return fromAnswer(r, cacheFile, http);
}

RemoteConfigService::Finished RemoteConfigService::fromAnswer(
    const HttpGetResult& r, const std::filesystem::path& cacheFile, const HttpGetOptions& http) {
    std::string why;
    if (!r.ok) {
        why = r.error;
    } else if (auto doc = parseConfigDocument(r.body, why)) {
        // The disk writer replaces the cache whole or not at all: a write the disk cuts short
        // keeps the last cache (and a copy of the game that does not own the data folder
        // writes none).
        if (!cacheFile.empty())
            diskwriter::submitFile(cacheFile, r.body, diskwriter::FileKind::BestEffort);
        return {ConfigOrigin::Remote, std::move(*doc)};
    }
    if (!cacheFile.empty()) {
        // The cache only ever holds an answer the server gave within the size limit: a larger
        // file is not one of ours and is not read into memory.
        std::string text, cacheError;
        const atomicfile::ReadResult read =
            atomicfile::read(cacheFile, text, cacheError, http.maxBytes);
        std::optional<nlohmann::json> doc;
        if (read == atomicfile::ReadResult::Ok) doc = parseConfigDocument(text, cacheError);
        if (doc) {
            log::info("remote config: no server answer (" + why + "); using the cache");
            return {ConfigOrigin::Cached, std::move(*doc)};
        }
        if (read != atomicfile::ReadResult::Missing)
            log::warn("remote config: cache unreadable (" + cacheError + ")");
    }
    log::info("remote config: no server answer (" + why + "); using the defaults");
    return {ConfigOrigin::Default, nlohmann::json::object()};
}

void RemoteConfigService::startFetch() {
#if defined(__EMSCRIPTEN__)
    // The page may not block: the browser's fetch runs while the game plays, and a later poll
    // takes its answer (without an address, the cache or the defaults at the next poll).
    if (m_stop) return;
    if (m_address.empty()) {
        m_finished.push_back(fetchNow(m_address, m_cacheFile, m_http));
        return;
    }
    m_pageFetches.push_back(pagefetch::start(m_address, m_http));
    ++m_inFlight;
#else
    std::lock_guard lock(m_mutex);
    if (m_stop) return;
    ++m_inFlight;
    HttpGetOptions options = m_http;
    options.cancel = &m_stop;
    m_workers.emplace_back([this, address = m_address, cache = m_cacheFile, http = options] {
        Finished f = fetchNow(address, cache, http);
        std::lock_guard inner(m_mutex);
        m_finished.push_back(std::move(f));
        --m_inFlight;
    });
#endif
}

size_t RemoteConfigService::poll() {
#if defined(__EMSCRIPTEN__)
    for (auto it = m_pageFetches.begin(); it != m_pageFetches.end();) {
        HttpGetResult r;
        if (!pagefetch::take(*it, r)) {
            ++it;
            continue;
        }
        m_finished.push_back(fromAnswer(r, m_cacheFile, m_http));
        --m_inFlight;
        it = m_pageFetches.erase(it);
    }
#endif
    std::vector<Finished> done;
    std::vector<std::thread> idle;
    {
        std::lock_guard lock(m_mutex);
        if (m_finished.empty()) return 0;
        done.swap(m_finished);
        // With nothing on its way every worker has handed in its result and is ending.
        if (m_inFlight == 0) idle.swap(m_workers);
    }
    for (auto& t : idle)
        if (t.joinable()) t.join();
    for (auto& f : done) {
        m_config = AppConfig(std::move(f.values));
        ConfigResponse response{f.origin};
        // Handlers added while this runs hear from the next fetch on.
        auto handlers = m_handlers;
        for (auto& h : handlers)
            if (h) h(response);
    }
    return done.size();
}

bool RemoteConfigService::waitAndPoll(double seconds) {
#if defined(__EMSCRIPTEN__)
    // The page cannot wait: the browser answers between frames.
    (void)seconds;
    return poll() > 0;
#endif
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        {
            std::lock_guard lock(m_mutex);
            if (!m_finished.empty()) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return poll() > 0;
}

size_t RemoteConfigService::fetchesInFlight() const {
    std::lock_guard lock(m_mutex);
    return m_inFlight;
}

}  // namespace sg
