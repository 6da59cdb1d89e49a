/*
 * Offers one operation callable by name, which pays a dollar into the stored cash and then plays
 * the coin sound.
 */
#include "ads/Events_Handler.h"

#include "ads/RewardGrants.h"
#include "frontend/AudioManager.h"

namespace sg {

void Events_Handler::describe(ClassBuilder<Events_Handler>& b) {
    b.method("cashupdate_bouns", &Events_Handler::cashupdate_bouns);
}

void Events_Handler::cashupdate_bouns() {
    rewards::addCash(1.0f);
    AudioManager::play(&AudioManager::CoinsGiven);
}

}  // namespace sg
