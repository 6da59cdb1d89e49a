// Ads and rewards in the store: the timed offer panel and the reward controls.

#include "platform/object/World.h"
#include "scenes/SceneParts.h"

namespace sg {

void buildAdsContent(Scene&, GpManager_Cloth&, const GameConfig&) {}

}  // namespace sg
