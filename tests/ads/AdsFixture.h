#pragma once
// A world with the test ads SDK installed and the ad manager back at its start values; the
// manager's object lives in the persistent scene as in the game.

#include <gtest/gtest.h>

#include <memory>

#include "ads/AdsManager.h"
#include "platform/ads/TestAdsSdk.h"
#include "platform/object/World.h"
#include "platform/persist/SettingsStore.h"

namespace sg::test {

class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        store = SettingsStore::inMemory();
        Settings::install(store.get());
        AdsManager::resetToStartValues();
        AdsSdk::install(&sdk);
        AdsManager::setConfigService(&config);
        world = std::make_unique<World>();
    }
    void TearDown() override {
        AdsManager::resetToStartValues();
        world.reset();
        AdsManager::setConfigService(nullptr);
        AdsSdk::install(nullptr);
        Settings::install(nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->tick(dt);
    }
    AdsManager& addManager() { return AdsManager::createForRun(*world); }

    /// Serves the configuration `json` from the server and lets the manager apply it.
    void configureFromServer(const std::string& json);

    float dt = 1.0f / 60.0f;
    TestAdsSdk sdk;
    RemoteConfigService config;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<World> world;
};

}  // namespace sg::test
