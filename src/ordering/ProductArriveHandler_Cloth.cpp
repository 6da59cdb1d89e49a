#include "ordering/ProductArriveHandler_Cloth.h"

#include <cmath>

#include "ads/AdsManager.h"
#include "core/Formats.h"
#include "core/GpManager_Cloth.h"
#include "core/PlayerNotice.h"
#include "core/RefOps.h"
#include "frontend/AudioManager.h"
#include "ordering/PendingOrder.h"
#include "ordering/StoreHandler_Cloth.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/persist/GameKeys.h"
#include "platform/persist/SettingsStore.h"
#include "platform/save/SceneSaveManager.h"
#include "platform/ui/Widgets.h"

namespace sg {

void ProductArriveHandler_Cloth::describe(ClassBuilder<ProductArriveHandler_Cloth>& b) {
    using P = ProductArriveHandler_Cloth;
    b.field("timeRemaining", &P::timeRemaining)
        .field("timerIsRunning", &P::timerIsRunning)
        .field("timetxt", &P::timetxt)
        .required()
        .field("poscal", &P::poscal);
    b.method("speedup", &P::speedup)
        .method("watchvideo", &P::watchvideo)
        .method("reward", &P::reward)
        .method("Instobj", &P::Instobj);
}

void ProductArriveHandler_Cloth::onEnable() {
    timerIsRunning = true;
    poscal = 0;
    m_keptSecond = -1;
    if (!tutorialFinished())
        if (GpManager_Cloth* gm = GpManager_Cloth::instance.get()) gm->Aftertoturail();
}

void ProductArriveHandler_Cloth::update() {
    if (!timerIsRunning) return;
    if (timeRemaining > 0.0f) {
        timeRemaining -= Time::deltaTime();
        long shown = std::lround(timeRemaining);
        setText(timetxt, "0: " + formatInt(static_cast<int32_t>(shown)));
        // The kept order follows the countdown once a second, not every frame.
        long second = static_cast<long>(std::ceil(timeRemaining));
        if (second != m_keptSecond) {
            m_keptSecond = second;
            PendingOrder::keepSecondsLeft(timeRemaining);
        }
    } else {
        Instobj();
        timerIsRunning = false;
        timeRemaining = 10.0f;
    }
}

void ProductArriveHandler_Cloth::onDisable() {
    // Leaving the scene mid-countdown: the kept order remembers how far the countdown got.
    StoreHandler_Cloth* store = StoreHandler_Cloth::Instance.get();
    if (timerIsRunning && store && store->ordercoming) PendingOrder::keepSecondsLeft(timeRemaining);
}

void ProductArriveHandler_Cloth::Instobj() {
    StoreHandler_Cloth* store = StoreHandler_Cloth::Instance.get();
    if (!store) return;
    GameObject* point = store->InstPos.get();
    Vec3 at = point ? point->position() : Vec3{};
    Quat turn = point ? point->rotation() : Quat::identity();
    World& world = World::current();
    if (tutorialFinished()) {
        for (const auto& entry : store->totalPurchased_Produtcs) {
            GameObject* box = entry.get();
            if (!box) continue;
            GameObject* copy = world.instantiate(*box, at, turn);
            float shift = static_cast<float>(poscal);
            if (copy) copy->setPosition(at + (poscal < 8 ? Vec3{0, 0, shift} : Vec3{shift, 0, 0}));
            poscal += 2;
        }
    } else {
        setActive(store->waitpanel, false);
        if (GpManager_Cloth* gm = GpManager_Cloth::instance.get())
            gm->UpdateObjective(Objective::FillShelf);
        if (!store->totalPurchased_Produtcs.empty())
            if (GameObject* box = store->totalPurchased_Produtcs.front().get())
                world.instantiate(*box, at, turn);
        keys::tutorialDone.set(1);
    }
    store->ordercoming = false;
    store->clear();
    // The boxes now live only in the scene: its save must be on the disk before the kept order
    // goes, or a game stopped in between has lost boxes the player paid for. The disk writer
    // writes in the order it is given, and a save it cannot write holds back everything after
    // it, so the order is let go on the disk only once the save with its boxes is there (a full
    // disk keeps the order, and the game says that it cannot save). The save notes the order's
    // ticket, so a game stopped after the save but before the order goes knows at the restart
    // that the boxes came back with the scene and does not deliver them again.
    if (std::optional<KeptOrder> kept = PendingOrder::load(); kept && tutorialFinished())
        if (GpManager_Cloth* gm = GpManager_Cloth::instance.get()) {
            if (SceneSaveManager* facility = gm->saveFacility())
                facility->setNote(PendingOrder::kDeliveredNote, kept->ticket);
            gm->autosave();
        }
    PendingOrder::forget();
    AudioManager::play(&AudioManager::errormsg);
    if (GameObject* o = gameObject()) o->setActive(false);
}

void ProductArriveHandler_Cloth::speedup() {
    int32_t energy = keys::energy.get();
    if (energy < 3) {
        PlayerNotice::say("Not enough energy: speeding up takes 3, you have " +
                          std::to_string(energy));
        return;
    }
    timeRemaining = 0.0f;
    keys::energy.set(energy - 3);
    if (GpManager_Cloth* gm = GpManager_Cloth::instance.get())
        setText(gm->Energytext, formatInt(energy - 3));
}

void ProductArriveHandler_Cloth::watchvideo() {
    // Never in the reward event twice.
    AdsManager::_rewardedAdReward -= RewardCallback(*this, "reward");
    AdsManager::_rewardedAdReward += RewardCallback(*this, "reward");
    AdsManager::ShowRewardedAd();
}

void ProductArriveHandler_Cloth::reward() {
    AdsManager::_rewardedAdReward -= RewardCallback(*this, "reward");
    timeRemaining = 0.0f;
}

}  // namespace sg
