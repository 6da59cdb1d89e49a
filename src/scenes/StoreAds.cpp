// Ads and rewards in the store: the timed offer panel, the reward controls and the bonus.

#include "ads/AdstimeHandler_cloth.h"
#include "ads/Events_Handler.h"
#include "ads/VideoRewards.h"
#include "core/GpManager_Cloth.h"
#include "platform/object/World.h"
#include "scenes/AdsHud.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneParts.h"

namespace sg {

namespace {

/// The bonus panel's OK control: the one button inside the panel.
Button* bonusControl(GpManager_Cloth& hub) {
    GameObject* panel = hub.bouns_given.get();
    return panel ? panel->getComponentInChildren<Button>() : nullptr;
}

}  // namespace

void buildAdsContent(Scene& scene, GpManager_Cloth& hub, const GameConfig&) {
    // Above the HUD's panels, under the loading overlay.
    GameObject& ui = canvas(scene, "AdsCanvas", 20);

    auto& rewards = ui.addComponent<VideoRewards>();
    buildRewardControls(ui, rewards);

    GameObject& timerObject = ui.createChild("AdsTimer");
    auto& timer = timerObject.addComponent<AdstimeHandler_cloth>();
    timer.panelads = &buildOfferPanel(ui, timer);

    auto& bonus = ui.addComponent<Events_Handler>();
    if (Button* ok = bonusControl(hub))
        ok->onClick.addCall(Ref<Component>(&bonus), "cashupdate_bouns");
}

}  // namespace sg
