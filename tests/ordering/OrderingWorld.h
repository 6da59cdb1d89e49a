#pragma once
// The gameplay scene with an audio manager, for the stock store and its deliveries: loading it
// in or after the tutorial, the store's rows by product number, and the sounds played.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameplayWorld.h"

#include "ads/AdsManager.h"
#include "core/GpManager_Cloth.h"
#include "frontend/AudioManager.h"
#include "ordering/PendingOrder.h"
#include "ordering/ProductArriveHandler_Cloth.h"
#include "ordering/StoreHandler_Cloth.h"
#include "ordering/productStoreManager_Cloth.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/World.h"
#include "platform/persist/SettingsStore.h"
#include "platform/ui/Widgets.h"
#include "scenes/AudioSetup.h"

namespace sg::test {

class OrderingWorld : public GameplayWorld {
protected:
    void SetUp() override {
        GameplayWorld::SetUp();
        PendingOrder::setClock([this] { return clock; });
        AdsManager::_rewardedAdReward.clear();
    }
    void TearDown() override {
        AdsManager::_rewardedAdReward.clear();
        PendingOrder::setClock(nullptr);
        GameplayWorld::TearDown();
    }

    /// Loads the gameplay scene, in the tutorial (guide 0) or after it, with `cash` to spend.
    StoreHandler_Cloth& load(int guide, float cash) {
        Settings::SetInt("guideplayer", guide);
        world->loadScene("GamePlay_Manager");
        if (!AudioManager::Instanced) createAudioManager(*world);
        Settings::SetFloat("Totalcash", cash);  // a tutorial load starts a new game at 0
        world->tick(dt);
        EXPECT_NE(GpManager_Cloth::instance.get(), nullptr);
        StoreHandler_Cloth* store = StoreHandler_Cloth::Instance.get();
        EXPECT_NE(store, nullptr);
        return *store;
    }
    GpManager_Cloth& hub() { return *GpManager_Cloth::instance.get(); }
    StoreHandler_Cloth& store() { return *StoreHandler_Cloth::Instance.get(); }
    productStoreManager_Cloth& row(int product) {
        return *store().totalproducts_scripts.at(static_cast<size_t>(product)).get();
    }
    ProductArriveHandler_Cloth& arrival() {
        return *store().NextDelivery_time->getComponent<ProductArriveHandler_Cloth>();
    }

    struct Sounds {
        int picked = 0, clear = 0, error = 0;
        bool operator==(const Sounds&) const = default;
    };
    static Sounds sounds() {
        AudioManager& a = *AudioManager::Instanced.get();
        return {a.picked_->playCount(), a.Clear_->playCount(), a.errormsg->playCount()};
    }

    static bool active(const Ref<GameObject>& o) { return o && o->activeSelf(); }
    static std::string text(const Ref<Text>& t) { return t ? t->text : "<none>"; }
    /// How many entries of the order list hold this row's box.
    int inOrder(int product) {
        int n = 0;
        for (const auto& e : store().totalPurchased_Produtcs)
            if (e == row(product).ProductPrefeb) ++n;
        return n;
    }
    /// Every box of the scene that the player can pick up.
    std::vector<GameObject*> boxes() const { return world->findAllWithTag("canPickUp"); }
    /// Lets frames pass until the countdown has delivered (at most `seconds`).
    bool waitForDelivery(float seconds) {
        for (float t = 0; t < seconds; t += dt) {
            world->tick(dt);
            if (!store().ordercoming) return true;
        }
        return false;
    }

    int64_t clock = 1'700'000'000;
};

}  // namespace sg::test
