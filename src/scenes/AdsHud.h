#pragma once
// The ads' part of the gameplay screen: the reward controls on the HUD and the timed offer panel.

namespace sg {

class Scene;
class GameObject;
class VideoRewards;
class AdstimeHandler_cloth;

/// The two reward controls (a video for $10, a video for 3 energy) under the HUD's chips.
GameObject& buildRewardControls(GameObject& canvas, VideoRewards& rewards);
/// The timed offer panel (hidden); its controls answer to the timer's accept and decline.
GameObject& buildOfferPanel(GameObject& canvas, AdstimeHandler_cloth& timer);

}  // namespace sg
