#pragma once
// The remote configuration service: fetches the app's configuration (one JSON object whose
// members are the configuration keys) from an address over HTTP, off the main thread (in the
// page: with the browser's fetch, platform/web/PageFetch), and
// delivers the result on the main thread when `poll` runs. Each result says where its values
// came from: the server, the cache on disk (the last good server answer) or the defaults.

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/HttpGet.h"

namespace sg {

enum class ConfigOrigin { Default, Cached, Remote };
const char* configOriginName(ConfigOrigin origin);

struct ConfigResponse {
    ConfigOrigin requestOrigin = ConfigOrigin::Default;
};

/// The app configuration of the last delivered fetch: typed look-ups with defaults.
class AppConfig {
public:
    AppConfig() = default;
    explicit AppConfig(nlohmann::json values) : m_values(std::move(values)) {}
    /// The key's boolean; `fallback` when it is missing or not a boolean (logged).
    bool GetBool(const std::string& key, bool fallback = false) const;
    bool has(const std::string& key) const;

private:
    nlohmann::json m_values = nlohmann::json::object();
};

/// Reads a configuration document: a JSON object, else nothing (with the reason in `error`).
std::optional<nlohmann::json> parseConfigDocument(const std::string& text, std::string& error);

class RemoteConfigService {
public:
    using FetchCompleted = std::function<void(const ConfigResponse&)>;

    RemoteConfigService() = default;
    ~RemoteConfigService();  ///< stops the fetches still on their way (see shutdown)
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    /// The service of the run.
    static RemoteConfigService& shared();

    /// Empty: no server (every fetch answers from the cache or the defaults).
    void setAddress(std::string url) { m_address = std::move(url); }
    const std::string& address() const { return m_address; }
    /// Where the last good server answer is kept; empty: no cache.
    void setCacheFile(std::filesystem::path file) { m_cacheFile = std::move(file); }
    void setHttpOptions(HttpGetOptions o) { m_http = o; }

    /// Subscribes to the completion of every later fetch (never removed).
    void addFetchCompleted(FetchCompleted handler) { m_handlers.push_back(std::move(handler)); }

    /// Starts a fetch on a worker thread; its result arrives at a later `poll`.
    template <class UserAttributes, class AppAttributes>
    void FetchConfigs(const UserAttributes&, const AppAttributes&) {
        startFetch();
    }
    void startFetch();

    /// Main thread: applies finished fetches and calls the handlers. Returns how many.
    size_t poll();
    /// Main thread: waits (up to the seconds given) until a fetch has finished and delivers it.
    bool waitAndPoll(double seconds);
    size_t fetchesInFlight() const;
    /// Stops every fetch on its way (each ends within a moment, its answer dropped), waits for
    /// their threads, and starts no more. The game calls it before main returns, while the
    /// HTTP library is still there.
    void shutdown();

    const AppConfig& appConfig() const { return m_config; }

private:
    struct Finished {
        ConfigOrigin origin;
        nlohmann::json values;
    };
    Finished fetchNow(const std::string& address, const std::filesystem::path& cacheFile,
                      HttpGetOptions http) const;
    /// What a fetch's answer `r` gives: its document (kept in the cache), else the cache's,
    /// else the defaults.
    static Finished fromAnswer(const HttpGetResult& r, const std::filesystem::path& cacheFile,
                               const HttpGetOptions& http);

    std::string m_address;
    std::filesystem::path m_cacheFile;
    HttpGetOptions m_http;
    std::vector<FetchCompleted> m_handlers;
    AppConfig m_config;

    mutable std::mutex m_mutex;
    std::vector<Finished> m_finished;
    std::vector<std::thread> m_workers;
    std::vector<int> m_pageFetches;  ///< the page's fetches on their way (the web build's)
    size_t m_inFlight = 0;
    std::atomic<bool> m_stop{false};
};

}  // namespace sg
