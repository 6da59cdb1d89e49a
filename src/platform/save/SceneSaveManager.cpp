/*
 * Brings a scene's saved objects back as the component wakes and writes them out again on request.
 * The constructor notes the World's frame, and awake compares it with the current one to decide
 * whether to restore. Both directions get their path from fileFor and stop when it is empty. A
 * save captures the scene during the call and leaves only the writing to the background, so a
 * failed write surfaces later through reportWriteFailures.
 */
#include "platform/save/SceneSaveManager.h"

#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/persist/DiskWriter.h"
#include "platform/save/SaveFile.h"

namespace sg {

void SceneSaveManager::describe(ClassBuilder<SceneSaveManager>& b) {
    b.method("save", &SceneSaveManager::saveNow);
}

SceneSaveManager::SceneSaveManager() {
    if (World* w = World::currentOrNull()) m_builtInFrame = w->clock().frame;
}

std::filesystem::path SceneSaveManager::fileFor(std::string_view sceneName) {
    std::filesystem::path dir = savefile::folder();
    if (dir.empty()) return {};
    return dir / SceneSave::fileNameFor(sceneName);
}

void SceneSaveManager::awake() {
    World* w = World::currentOrNull();
    Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
    reportWriteFailures();
    if (!w || !scene || w->clock().frame != m_builtInFrame) return;
    std::filesystem::path file = fileFor(scene->name());
    if (file.empty()) return;
    m_restored = true;
    m_lastRestore = m_save.restore(*scene, file);
    // Replaces the whole note map, so a note set before this point is lost unless the file carries
    // it too.
    m_save.setNotes(m_lastRestore.notes);
}

bool SceneSaveManager::save() {
    Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
    return scene && save(scene->name());
}

bool SceneSaveManager::save(std::string_view sceneName) {
    reportWriteFailures();
    Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
    if (!isActiveAndEnabled() || !scene) {
        log::info("scene save: the facility is switched off; nothing saved");
        return false;
    }
    // The capture below takes this component's own scene whatever name was asked for, so going on
    // under another name would put these objects into that scene's file.
    if (scene->name() != sceneName) {
        log::warn("scene save: asked to save '" + std::string(sceneName) + "' from '" +
                  scene->name() + "'; nothing saved");
        return false;
    }
    std::filesystem::path file = fileFor(sceneName);
    if (file.empty()) {
        log::info("scene save: no data folder; '" + scene->name() + "' is not saved");
        return false;
    }
    if (!diskwriter::writable()) {
        log::info("scene save: another copy of the game owns the data folder; '" + scene->name() +
                  "' is not saved");
        return false;
    }
    // The frame goes on while the file goes to the disk; a failure is logged at the next save.
    savefile::writeInBackground(std::move(file), m_save.capture(*scene));
    return true;
}

void SceneSaveManager::reportWriteFailures() {
    diskwriter::logFailures();
}

}  // namespace sg
