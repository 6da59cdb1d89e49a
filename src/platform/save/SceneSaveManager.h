#pragma once
// The scene save facility as a component of the scene: it restores the scene's saved objects
// when the scene loads with it active, and saves them when asked.
//
// It restores once, when it wakes up in the frame it was built in, that is while its scene
// loads with it active: the restored objects are in the scene before any start runs, so the
// delayed start-up steps of the game find them. Switched on later (the scene made it inactive at
// the load) it restores nothing, and only saves from then on. Inactive or disabled it neither
// restores nor saves.
//
// The scene's set-up tells it what to keep (`keep`); the file is the scene's save file
// (SceneSave::fileNameFor) in the save folder (savefile::folder()), written atomically.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/object/Component.h"
#include "platform/save/SceneSave.h"

namespace sg {

class SceneSaveManager : public Behaviour<SceneSaveManager> {
public:
    SG_COMPONENT(SceneSaveManager);
    static void describe(ClassBuilder<SceneSaveManager>& b);

    SceneSaveManager();

    /// Objects of this kind are saved and restored.
    SceneSaveManager& keep(SaveKind kind) {
        m_save.addKind(std::move(kind));
        return *this;
    }
    const SceneSave& facility() const { return m_save; }

    /// A note every save from now on carries (see SceneSave::setNote); the notes of the file
    /// restored at the load carry on until changed.
    void setNote(std::string_view key, std::string_view value) { m_save.setNote(key, value); }
    std::string note(std::string_view key) const { return m_save.note(key); }

    /// The file a scene is saved to; empty when there is no save folder.
    static std::filesystem::path fileFor(std::string_view sceneName);

    /// Saves its own scene's saveable objects: takes them at once and hands the file to the
    /// save writer (savefile::writeInBackground), so the frame does not wait for the disk; a
    /// restore waits for it. False (logged) when inactive or without a save folder; a write that
    /// fails is logged at the next save or load.
    bool save();
    /// The same for a named scene, which must be its own.
    bool save(std::string_view sceneName);
    /// `save` for scene controls and scripts (called by name).
    void saveNow() { (void)save(); }

    bool restoredOnLoad() const { return m_restored; }
    const SceneSave::Result& lastRestore() const { return m_lastRestore; }

    void awake() override;

private:
    static void reportWriteFailures();
    SceneSave m_save;
    unsigned long long m_builtInFrame = 0;
    bool m_restored = false;
    SceneSave::Result m_lastRestore;
};

}  // namespace sg
