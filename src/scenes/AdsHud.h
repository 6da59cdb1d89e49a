#pragma once
// The ads' part of the gameplay screen: the reward controls on the HUD and the timed offer panel.

#include <string>
#include <vector>

#include "platform/object/Ref.h"

namespace sg {

class Scene;
class GameObject;
class Component;
class Button;
class Text;
class Image;
class VideoRewards;
class VideoControl;
class AdstimeHandler_cloth;

/// Makes `b` a video control: a press plays the video for `method` of `target` while one can
/// play, and says there is none otherwise; `caption` then reads `unavailable`, and what is in
/// `greyImages` and `greyTexts` greys.
VideoControl& videoControl(Button& b, Component& target, const std::string& method, Text& caption,
                           const std::string& unavailable, std::vector<Ref<Image>> greyImages,
                           std::vector<Ref<Text>> greyTexts);

/// The two reward controls (a video for $10, a video for 3 energy) under the HUD's chips.
GameObject& buildRewardControls(GameObject& canvas, VideoRewards& rewards);
/// The timed offer panel (hidden); its controls answer to the timer's accept and decline.
GameObject& buildOfferPanel(GameObject& canvas, AdstimeHandler_cloth& timer);

}  // namespace sg
