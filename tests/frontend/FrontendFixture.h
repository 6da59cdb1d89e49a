#pragma once
// The game's scenes in a test world, with helpers to let game time pass and to reach the
// front end's objects by name.

#include <stdexcept>
#include <string>

#include "frontend/ShopPurchaseHandler.h"
#include "platform/object/World.h"
#include "platform/persist/SettingsStore.h"
#include "support/GameplayWorld.h"

namespace sg::test {

class FrontendWorld : public GameplayWorld {
protected:
    /// Lets `seconds` of game time pass in whole frames.
    void advance(float seconds) { frames(static_cast<int>(seconds / dt + 0.5f)); }
    std::string sceneName() const {
        Scene* s = world->activeScene();
        return s ? s->name() : std::string();
    }
    GameObject& object(const std::string& name) const {
        GameObject* o = world->findByName(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    bool shown(const std::string& name) const { return object(name).activeInHierarchy(); }
    ShopPurchaseHandler& story() const {
        ShopPurchaseHandler* s = ShopPurchaseHandler::Instanced.get();
        if (!s) throw std::runtime_error("no story controller");
        return *s;
    }
    /// The story scene with its walk already under way.
    void startWalking() {
        world->loadScene("ShopBuyScene");
        advance(ShopPurchaseHandler::kIntroSeconds + 0.1f);
    }
};

}  // namespace sg::test
