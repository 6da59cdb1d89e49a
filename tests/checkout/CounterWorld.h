#pragma once
// The real gameplay scene with the counter, an audio manager whose sounds the tests count, and
// stand-in customers built to the customer's shape (a root with its walk state, a figure with its
// behaviour, animator, bag and three payment objects).

#include <gtest/gtest.h>

#include <string>

#include "support/GameplayWorld.h"

#include "checkout/CashCounterHandler_Cloth.h"
#include "core/GpManager_Cloth.h"
#include "core/RefOps.h"
#include "customers/CustomerAIManager_Cloth.h"
#include "customers/CustomerHandler_Coth.h"
#include "customers/SaveCustomerMovement_Cloth.h"
#include "frontend/AudioManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/World.h"
#include "platform/persist/SettingsStore.h"
#include "platform/ui/Widgets.h"

namespace sg::test {

class CounterWorld : public GameplayWorld {
protected:
    /// Loads the gameplay scene with "guideplayer" as given and no cash, and runs its first
    /// frame.
    CashCounterHandler_Cloth& load(int guideplayer) {
        Settings::SetInt("guideplayer", guideplayer);
        Settings::SetFloat("Totalcash", 0.0f);
        world->loadScene("GamePlay_Manager");
        if (!audio) addAudioManager();
        world->tick(dt);
        gm = GpManager_Cloth::instance.get();
        counter = CashCounterHandler_Cloth::Inst.get();
        EXPECT_NE(gm, nullptr);
        EXPECT_NE(counter, nullptr);
        return *counter;
    }

    /// A customer at the counter carrying `carried` items, made the counter's current one.
    struct Customer {
        Ref<GameObject> root, figure, bag;
        Ref<CustomerAIManager_Cloth> ai;
        Ref<SaveCustomerMovement_Cloth> walk;
        Ref<Animator> anim;
    };
    Customer serve(int carried) {
        Customer c;
        GameObject& root = world->createObject("TestCustomer");
        auto& walk = root.addComponent<SaveCustomerMovement_Cloth>();
        walk.setEnabled(false);  // stands at the counter; its walk is not started here
        walk.pickupproducts = carried;
        GameObject& figure = root.createChild("Figure");
        figure.setTag("customer");
        auto& ai = figure.addComponent<CustomerAIManager_Cloth>();
        ai.nodescript = &walk;
        auto& anim = figure.addComponent<Animator>();
        GameObject& bag = figure.createChild("HandBag");
        bag.setActive(false);
        ai.HandBag = &bag;
        for (int i = 0; i < 3; ++i) {
            GameObject& pay = figure.createChild("Pay" + std::to_string(i));
            pay.setActive(false);
            ai.Buyways.emplace_back(&pay);
        }
        counter->currentcustomer = &figure;
        c.root = &root;
        c.figure = &figure;
        c.bag = &bag;
        c.ai = &ai;
        c.walk = &walk;
        c.anim = &anim;
        return c;
    }

    /// The scene's spawner, or one made for the test when the scene has none.
    CustomerHandler_Coth& spawner() {
        if (CustomerHandler_Coth* s = CustomerHandler_Coth::Instanced.get()) return *s;
        GameObject& o = world->createObject("TestSpawner");
        return o.addComponent<CustomerHandler_Coth>();
    }

    int plays(const Ref<AudioSource> AudioManager::*source) const {
        AudioManager* m = AudioManager::Instanced.get();
        AudioSource* s = m ? (m->*source).get() : nullptr;
        return s ? s->playCount() : -1;
    }

    static bool active(const Ref<GameObject>& o) { return o && o->activeSelf(); }
    static std::string text(const Ref<Text>& t) { return t ? t->text : "<none>"; }
    static Color color(const Ref<Text>& t) { return t ? t->color : Color{}; }

    GpManager_Cloth* gm = nullptr;
    CashCounterHandler_Cloth* counter = nullptr;
    Ref<GameObject> audio;

private:
    void addAudioManager() {
        // It lives on across loads, as the start scene's does.
        GameObject& o = world->createObject("Audio");
        o.setActive(false);
        auto& manager = o.addComponent<AudioManager>();
        auto add = [&](Ref<AudioSource> AudioManager::*field, const char* name) {
            GameObject& s = o.createChild(name);
            auto& src = s.addComponent<AudioSource>();
            src.clip = std::string(name) + ".wav";
            manager.*field = &src;
        };
        add(&AudioManager::picked_, "picked_");
        add(&AudioManager::Cashgiven, "Cashgiven");
        add(&AudioManager::CoinsGiven, "CoinsGiven");
        add(&AudioManager::PayMentComplete, "PayMentComplete");
        add(&AudioManager::CardNumber_Enter, "CardNumber_Enter");
        add(&AudioManager::CarPaymentComplete, "CarPaymentComplete");
        add(&AudioManager::Clear_, "Clear_");
        add(&AudioManager::errormsg, "errormsg");
        o.setActive(true);
        audio = &o;
    }
};

}  // namespace sg::test
