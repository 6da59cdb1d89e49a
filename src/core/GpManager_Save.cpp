// The hub's scene save: the boxes and customers in the store go to the scene's save file when
// the player pauses, goes home or restarts (once the tutorial is over; the callers check).

#include "core/GpManager_Cloth.h"

#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/save/SceneSaveManager.h"

namespace sg {

SceneSaveManager* GpManager_Cloth::saveFacility() const {
    GameObject* holder = sceneSaveManager.get();
    return holder ? holder->getComponent<SceneSaveManager>() : nullptr;
}

void GpManager_Cloth::autosave() {
    if (selected.empty()) {
        log::info("autosave: no scene taken for saving yet");
        return;
    }
    SceneSaveManager* facility = saveFacility();
    if (!facility) {
        log::warn("autosave: the scene has no scene save facility");
        return;
    }
    if (!sceneFileName.empty() && sceneFileName != SceneSave::fileNameFor(selected))
        log::warn("autosave: the facility saves '" + selected + "' as " +
                  SceneSave::fileNameFor(selected) + ", not " + sceneFileName);
    facility->save(selected);
}

}  // namespace sg
