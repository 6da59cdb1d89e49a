#pragma once
// A test world with the game's scenes registered, physics, a settings store in memory and links
// switched off: what every test of the real gameplay scene starts from.

#include <gtest/gtest.h>

#include <memory>

#include "platform/input/InputState.h"
#include "platform/object/World.h"
#include "platform/persist/SettingsStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sys/Links.h"
#include "scenes/Scenes.h"

namespace sg::test {

class GameplayWorld : public ::testing::Test {
protected:
    void SetUp() override {
        store = SettingsStore::inMemory();
        Settings::install(store.get());
        Links::setEnabled(false);
        world = std::make_unique<World>();
        physics = std::make_unique<PhysicsWorld>(*world);
        world->addSystem(physics.get());
        registerGameScenes(*world, GameConfig{});
    }
    void TearDown() override {
        Input::state().releaseAll();
        Input::state().beginFrame();
        physics.reset();  // before the world it belongs to
        world.reset();
        Links::setEnabled(true);
        Settings::install(nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->tick(dt);
    }

    float dt = 1.0f / 60.0f;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<World> world;
    std::unique_ptr<PhysicsWorld> physics;
};

}  // namespace sg::test
