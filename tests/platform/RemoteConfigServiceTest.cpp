// The remote configuration client against a real HTTP server on the loopback interface.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ads/LoopbackHttpServer.h"
#include "platform/net/RemoteConfig.h"
#include "platform/persist/DiskWriter.h"
#include "support/LogCapture.h"
#include "support/MappedLibraries.h"

namespace sg {
namespace {

using test::LoopbackHttpServer;

struct Fetched {
    bool delivered = false;
    ConfigOrigin origin = ConfigOrigin::Default;
};

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("sg-remote-config-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        cacheFile = dir / "remote_config.json";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// One fetch from `url` with a short time limit; waits for its delivery.
    Fetched fetch(RemoteConfigService& service, const std::string& url) {
        service.setAddress(url);
        service.setCacheFile(cacheFile);
        HttpGetOptions http;
        http.timeoutMs = 400;
        http.connectTimeoutMs = 400;
        http.maxBytes = 16 * 1024;
        service.setHttpOptions(http);
        Fetched f;
        service.addFetchCompleted([&f](const ConfigResponse& r) {
            f.delivered = true;
            f.origin = r.requestOrigin;
        });
        service.FetchConfigs(0, 0);
        service.waitAndPoll(5.0);
        diskwriter::waitIdle();  // the cache the answer was written to
        return f;
    }

    std::filesystem::path dir, cacheFile;
};

TEST_F(RemoteConfigTest, AGoodServerAnswerCountsAsServerAndIsCached) {
    LoopbackHttpServer server({200, R"({"_adsEnabler": true, "Banner_Enabler": false})"});
    RemoteConfigService service;
    Fetched f = fetch(service, server.url());
    ASSERT_TRUE(f.delivered);
    EXPECT_EQ(f.origin, ConfigOrigin::Remote);
    EXPECT_TRUE(service.appConfig().GetBool("_adsEnabler"));
    EXPECT_FALSE(service.appConfig().GetBool("Banner_Enabler", true));
    EXPECT_TRUE(std::filesystem::exists(cacheFile));
}

// Every way the server can fail to answer: the fetch answers from the defaults (no cache yet)
// and never from the server, without the main thread waiting on it.
TEST_F(RemoteConfigTest, BadAnswersComeFromTheDefaults) {
    struct Case {
        const char* what;
        LoopbackHttpServer::Answer answer;
    };
    const Case cases[] = {
        {"garbage", {200, "{\"_adsEnabler\": tru"}},
        {"not an object", {200, "[true, true]"}},
        {"server error", {500, R"({"_adsEnabler": true})"}},
        {"huge body", {200, "{\"pad\": \"" + std::string(100 * 1024, 'x') + "\"}"}},
        {"deeply nested", {200, std::string(8000, '[') + std::string(8000, ']')}},
        {"slow server", {200, R"({"_adsEnabler": true})", 3000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackHttpServer server(c.answer);
        RemoteConfigService service;
        auto t0 = std::chrono::steady_clock::now();
        Fetched f = fetch(service, server.url());
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ASSERT_TRUE(f.delivered);
        EXPECT_EQ(f.origin, ConfigOrigin::Default);
        EXPECT_FALSE(service.appConfig().GetBool("_adsEnabler"));
        EXPECT_FALSE(std::filesystem::exists(cacheFile));
        EXPECT_LT(seconds, 2.0);  // the time limit, not the server, ends a slow answer
    }
}

TEST_F(RemoteConfigTest, NoServerOrNoAddressAnswersFromTheDefaults) {
    for (const std::string& url : {LoopbackHttpServer::unusedUrl(), std::string()}) {
        SCOPED_TRACE(url);
        RemoteConfigService service;
        Fetched f = fetch(service, url);
        ASSERT_TRUE(f.delivered);
        EXPECT_EQ(f.origin, ConfigOrigin::Default);
    }
}

// The HTTP library (and the thirty libraries it brings) is loaded by the first fetch from an
// address, never by a run without one.
TEST_F(RemoteConfigTest, TheHttpLibraryIsLoadedOnlyByAFetchFromAnAddress) {
    {
        RemoteConfigService service;
        ASSERT_TRUE(fetch(service, "").delivered);
    }
    EXPECT_FALSE(test::libraryMapped("libcurl")) << "loaded without an address";
    LoopbackHttpServer server({200, R"({"_adsEnabler": true})"});
    RemoteConfigService service;
    EXPECT_EQ(fetch(service, server.url()).origin, ConfigOrigin::Remote);
    EXPECT_TRUE(test::libraryMapped("libcurl"));
}

TEST_F(RemoteConfigTest, TheFetchRunsOffTheMainThreadAndIsDeliveredOnlyByPoll) {
    LoopbackHttpServer server({200, R"({"_adsEnabler": true})", 300});
    RemoteConfigService service;
    service.setAddress(server.url());
    int calls = 0;
    service.addFetchCompleted([&calls](const ConfigResponse&) { ++calls; });
    auto t0 = std::chrono::steady_clock::now();
    service.FetchConfigs(0, 0);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 0.1);
    EXPECT_EQ(service.poll(), 0u);
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(service.waitAndPoll(5.0));
    EXPECT_EQ(calls, 1);
}

// The game closes while a fetch waits for a slow server: the fetch stops at once (it does not
// run out its time limit), its thread is joined, nothing is delivered, and no new fetch starts.
TEST_F(RemoteConfigTest, ShuttingDownStopsAFetchOnItsWay) {
    LoopbackHttpServer server({200, R"({"_adsEnabler": true})", 2500});
    RemoteConfigService service;
    service.setAddress(server.url());
    HttpGetOptions http;
    http.timeoutMs = 5000;
    service.setHttpOptions(http);
    int calls = 0;
    service.addFetchCompleted([&calls](const ConfigResponse&) { ++calls; });
    service.FetchConfigs(0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // connected and waiting
    ASSERT_EQ(service.fetchesInFlight(), 1u);
    const auto t0 = std::chrono::steady_clock::now();
    service.shutdown();
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(took, 1.5) << "stopped, not waited out (the server answers after 2.5 s)";
    EXPECT_EQ(service.poll(), 0u);
    service.FetchConfigs(0, 0);
    EXPECT_EQ(service.fetchesInFlight(), 0u);
    EXPECT_EQ(calls, 0);
}

TEST_F(RemoteConfigTest, TheCacheAnswersWhenTheServerDoesNot) {
    {
        LoopbackHttpServer server({200, R"({"_adsEnabler": true})"});
        RemoteConfigService service;
        ASSERT_EQ(fetch(service, server.url()).origin, ConfigOrigin::Remote);
    }
    for (const std::string& url :
         {LoopbackHttpServer::unusedUrl(), std::string(), std::string("http://127.0.0.1:1/x")}) {
        SCOPED_TRACE(url);
        RemoteConfigService service;
        Fetched f = fetch(service, url);
        EXPECT_EQ(f.origin, ConfigOrigin::Cached);
        EXPECT_TRUE(service.appConfig().GetBool("_adsEnabler"));
    }
    // A garbage answer neither replaces the cache nor counts as the server.
    LoopbackHttpServer garbage({200, "<html>"});
    RemoteConfigService service;
    EXPECT_EQ(fetch(service, garbage.url()).origin, ConfigOrigin::Cached);
}

// The disk fills while a new answer is written to the cache (a cap on the size of files the
// process may write makes the write fail as a full disk does): the cache keeps the last answer
// whole, and it still answers when the server is gone.
TEST_F(RemoteConfigTest, ACacheWriteCutShortByAFullDiskKeepsTheOldCache) {
    {
        LoopbackHttpServer server({200, R"({"_adsEnabler": true})"});
        RemoteConfigService service;
        ASSERT_EQ(fetch(service, server.url()).origin, ConfigOrigin::Remote);
    }
    const std::string before = [&] {
        std::ifstream in(cacheFile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    {
        LoopbackHttpServer server(
            {200, "{\"_adsEnabler\": false, \"pad\": \"" + std::string(12000, 'x') + "\"}"});
        RemoteConfigService service;
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit original{};
        ::getrlimit(RLIMIT_FSIZE, &original);
        rlimit capped = original;
        capped.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &capped), 0);
        const Fetched f = fetch(service, server.url());
        ::setrlimit(RLIMIT_FSIZE, &original);
        ::signal(SIGXFSZ, SIG_DFL);
        EXPECT_EQ(f.origin, ConfigOrigin::Remote);  // the answer itself is used
    }
    std::ifstream in(cacheFile, std::ios::binary);
    const std::string after(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(after == before) << "the cache holds " << after.size()
                                 << " bytes: " << after.substr(0, 40);
    RemoteConfigService service;
    EXPECT_EQ(fetch(service, LoopbackHttpServer::unusedUrl()).origin, ConfigOrigin::Cached);
    EXPECT_TRUE(service.appConfig().GetBool("_adsEnabler"));
}

TEST_F(RemoteConfigTest, ADamagedOrOversizedCacheIsIgnored) {
    struct Case {
        const char* what;
        std::string text;
        const char* logWord;
    };
    const Case cases[] = {
        {"cut short", "{\"_adsEnabler\": tr", "not JSON"},
        // Starts like a good answer, then goes on far past anything the server may send.
        {"oversized", "{\"_adsEnabler\": true, \"pad\": \"" + std::string(4 << 20, 'x') + "\"}",
         "longer than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(cacheFile, std::ios::binary | std::ios::trunc) << c.text;
        test::captureLog(true);
        RemoteConfigService service;
        EXPECT_EQ(fetch(service, LoopbackHttpServer::unusedUrl()).origin, ConfigOrigin::Default);
        EXPECT_FALSE(service.appConfig().GetBool("_adsEnabler"));
        EXPECT_TRUE(test::logged(c.logWord));
        test::captureLog(false);
    }
}

// Answers that are JSON objects but hold nonsense: the answer counts as the server's, and every
// switch it gets wrong stays off, each with a log line naming it.
TEST_F(RemoteConfigTest, WellFormedNonsenseSwitchesNothingOn) {
    const std::string deep = std::string(6000, '[') + "true" + std::string(6000, ']');
    LoopbackHttpServer server(
        {200, "{\"_adsEnabler\": " + deep +
                  ", \"Banner_Enabler\": \"true\", \"Enable_InterstitialAds\": 1,"
                  " \"Enable_NativeAds\": null,"
                  " \"Enable_AppOpneOnGameStart\": {}}"});
    RemoteConfigService service;
    ASSERT_EQ(fetch(service, server.url()).origin, ConfigOrigin::Remote);
    test::captureLog(true);
    for (const char* key : {"_adsEnabler", "Banner_Enabler", "Enable_InterstitialAds",
                            "Enable_NativeAds", "Enable_AppOpneOnGameStart"}) {
        SCOPED_TRACE(key);
        test::logLines().clear();
        EXPECT_FALSE(service.appConfig().GetBool(key));
        EXPECT_TRUE(test::logged(key));
    }
    test::captureLog(false);
}

TEST(AppConfigTest, MissingKeysAndWrongTypesReadAsTheDefault) {
    AppConfig config(nlohmann::json::parse(R"({"on": true, "off": false, "text": "yes", "n": 1})"));
    EXPECT_TRUE(config.GetBool("on"));
    EXPECT_FALSE(config.GetBool("off", true));
    EXPECT_FALSE(config.GetBool("missing"));
    EXPECT_TRUE(config.GetBool("missing", true));
    EXPECT_FALSE(config.GetBool("text"));
    EXPECT_FALSE(config.GetBool("n"));
}

}  // namespace
}  // namespace sg
