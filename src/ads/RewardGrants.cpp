/*
 * Adds a grant to the stored total first, then rewrites the HUD text if the hub and that text
 * exist, so a grant without a HUD still counts.
 */
#include "ads/RewardGrants.h"

#include "core/Formats.h"
#include "core/GpManager_Cloth.h"
#include "platform/persist/GameKeys.h"
#include "platform/persist/SettingsStore.h"
#include "platform/ui/Widgets.h"

namespace sg::rewards {

void addCash(float dollars) {
    float cash = keys::cash.get() + dollars;
    keys::cash.set(cash);
    // Stored 12.5 plus 10 shows as 22.50.
    if (GpManager_Cloth* hub = GpManager_Cloth::instance.get())
        if (Text* t = hub->Totalcash.get()) t->text = formatFixed(cash, 2);
}

void addEnergy(int32_t amount) {
    int32_t energy = keys::energy.get() + amount;
    keys::energy.set(energy);
    if (GpManager_Cloth* hub = GpManager_Cloth::instance.get())
        if (Text* t = hub->Energytext.get()) t->text = formatInt(energy);
}

}  // namespace sg::rewards
