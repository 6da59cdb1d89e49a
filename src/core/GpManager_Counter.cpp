// The hub's counter side: stepping behind the counter and away, cash earned, level progress.

#include "core/GpManager_Cloth.h"
#include "core/RefOps.h"

#include "ads/AdsManager.h"
#include "core/Formats.h"
#include "core/LevelUpCard.h"
#include "core/SaleFeedback.h"
#include "customers/CustomerHandler_Coth.h"
#include "frontend/AudioManager.h"
#include "input/InputManager.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/persist/GameKeys.h"
#include "platform/persist/SettingsStore.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Widgets.h"

namespace sg {

// ---------------------------------------------------------------------------------------------
// Level progress and unlocks

void GpManager_Cloth::updatecash(float values) {
    // The cash, the progress and a level-up reach the settings file together: a game stopped
    // between them would start again with progress that belongs to another level.
    Settings::Batch sale;
    float cash = keys::cash.get() + values;
    keys::cash.set(cash);
    setText(Totalcash, formatFixed(keys::cash.get(), 2));
    SaleFeedback::sale(values);
    UpdateProgress();
    // The items sold leave the store with their customer: saved at the end of this frame.
    stockChanged();
}

void GpManager_Cloth::UpdateProgress() {
    float progress = keys::levelProgress.get() + 0.1f;
    keys::levelProgress.set(progress);
    Image* bar = FillProgress_bar.get();
    if (bar) bar->setFillAmount(keys::levelProgress.get());
    setText(levelno, formatInt(keys::level.get()));
    DebugLog(std::to_string(keys::levelProgress.get()));
    float fill = bar ? bar->fillAmount() : clamp01(progress);
    if (fill == 1.0f) {
        keys::level.set(keys::level.get() + 1);
        setText(levelno, formatInt(keys::level.get()));
        keys::levelProgress.set(0.0f);
        if (bar) bar->setFillAmount(0.0f);
        fill = 0.0f;
        // The card is drawn over the rate-us question: it is read first.
        LevelUpCard::reached(keys::level.get());
        if (keys::rated.get() == 0) setActive(rateUs_Panel, true);
    }
    if (!tutorialFinished() && fill == 0.3f) setActive(bouns_given, true);
    productManagers();
}

void GpManager_Cloth::productManagers() {
    int32_t level = keys::level.get();
    auto hide = [&](size_t from, size_t to) {
        for (size_t i = from; i <= to && i < Productslocks.size(); ++i)
            setActive(Productslocks[i], false);
    };
    if (level > 0) hide(0, 1);
    if (level > 2) hide(2, 5);
    if (level > 5) hide(6, 11);
}

// ---------------------------------------------------------------------------------------------
// Cash counter

void GpManager_Cloth::CheckInCounter() {
    setActive(fpsplayer, false);
    setActive(fpsControlls, false);
    setActive(CashCouner_Player, true);
    if (GameObject* player = fpsplayer.get())
        if (GameObject* spot = fpscashcounter_position.get()) {
            player->setPosition(spot->position());
            player->setRotation(spot->rotation());
        }
    if (InputManager* input = input_touch.get()) input->_maincamera = cashcountercamera;
    if (tutorialFinished()) {
        setActive(LeaveCounter_button, true);
        keys::counterTaken.set(1);
    } else {
        if (Tutorialobj.size() > 4) setActive(Tutorialobj[4], false);
        goToStep(TutorialStep::Serve);
    }
}

void GpManager_Cloth::LeaveCounter() {
    setActive(fpsplayer, true);
    setActive(fpsControlls, true);
    setActive(CashCouner_Player, false);
    setActive(LeaveCounter_button, false);
    if (InputManager* input = input_touch.get()) input->_maincamera = MainPlayer_Camera;
    if (tutorialFinished()) {
        keys::counterTaken.set(0);
    } else if (CustomerHandler_Coth* spawner = CustomerHandler_Coth::Instanced.get()) {
        spawner->totalcustomers.clear();
    }
    AudioManager::play(&AudioManager::errormsg);
    AdsManager::ShowInterstitialAd();
}

}  // namespace sg
