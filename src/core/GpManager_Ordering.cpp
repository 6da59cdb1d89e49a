// The hub's end of the tutorial.

#include "core/GpManager_Cloth.h"
#include "core/RefOps.h"

#include "platform/object/GameObject.h"
#include "platform/persist/GameKeys.h"
#include "platform/persist/SettingsStore.h"

namespace sg {

void GpManager_Cloth::Aftertoturail() {
    setActive(sceneSaveManager, true);
    setActive(sceneSaveComponet, true);
    takeSceneForSaving();
    // Tags directly, without the tutorialFinished() check that getallshelfs makes, so shelves 2 to
    // 4 get their tags whatever the stored flag says here.
    tagShelves();
    setActive(mainparent_tutorail, false);
    keys::storeOpen.set("true");
}

}  // namespace sg
