#include "ads/RewardGrants.h"

#include "core/Formats.h"
#include "core/GpManager_Cloth.h"
#include "platform/persist/SettingsStore.h"
#include "platform/ui/Widgets.h"

namespace sg::rewards {

void addCash(float dollars) {
    float cash = Settings::GetFloat("Totalcash") + dollars;
    Settings::SetFloat("Totalcash", cash);
    if (GpManager_Cloth* hub = GpManager_Cloth::instance.get())
        if (Text* t = hub->Totalcash.get()) t->text = formatFixed(cash, 2);
}

void addEnergy(int32_t amount) {
    int32_t energy = Settings::GetInt("TotalEnergy") + amount;
    Settings::SetInt("TotalEnergy", energy);
    if (GpManager_Cloth* hub = GpManager_Cloth::instance.get())
        if (Text* t = hub->Energytext.get()) t->text = formatInt(energy);
}

}  // namespace sg::rewards
