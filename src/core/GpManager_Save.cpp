// The hub's scene save: the boxes and customers in the store go to the scene's save file when
// the player pauses, goes home or restarts, and at the end of every frame in which stock moved
// (once the tutorial is over; the callers check).
//
// What the shelves hold lives in their settings keys, what the boxes hold in the scene save.
// Two stores written one after the other could not agree at every moment a game can be
// stopped, so every save also carries the shelves' keys as notes ("setting:<key>"), written
// with the boxes in one file: when the scene loads, the keys are set from the save that was
// restored, and shelves and boxes come back from the same moment, whatever happened after it.

#include "core/GpManager_Cloth.h"
#include "core/RefOps.h"

#include <charconv>

#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/persist/SettingsStore.h"
#include "platform/save/SceneSaveManager.h"
#include "store/ShelfHandler_Cloth.h"

namespace sg {

namespace {

constexpr std::string_view kKeyNote = "setting:";

std::string noteFor(std::string_view key) {
    return std::string(kKeyNote) + std::string(key);
}

/// The shelf's three keys as notes: "i:<integer>" or "s:<text>".
void noteShelfKeys(SceneSaveManager& facility, const ShelfHandler_Cloth& shelf) {
    for (const std::string* key : {&shelf.PlayerPref_Name, &shelf.Productnumber})
        if (!key->empty())
            facility.setNote(noteFor(*key), "i:" + std::to_string(Settings::GetInt(*key)));
    if (!shelf.Product_Name.empty())
        facility.setNote(noteFor(shelf.Product_Name),
                         "s:" + Settings::GetString(shelf.Product_Name));
}

/// Sets `key` from its note, when the save has one.
void restoreKey(const SceneSave::Notes& notes, const std::string& key) {
    if (key.empty()) return;
    auto it = notes.find(noteFor(key));
    if (it == notes.end()) return;
    const std::string& v = it->second;
    if (v.starts_with("s:")) {
        Settings::SetString(key, std::string_view(v).substr(2));
        return;
    }
    int32_t n = 0;
    const char* end = v.data() + v.size();
    bool number = false;
    if (v.size() > 2 && v.starts_with("i:")) {
        const auto [last, error] = std::from_chars(v.data() + 2, end, n);
        number = last == end && error == std::errc{};
    }
    if (number) {
        if (Settings::GetInt(key) != n)
            log::info("shelf key " + key + ": the restored store holds " + std::to_string(n) +
                      ", the settings held " + std::to_string(Settings::GetInt(key)) +
                      "; the store's copy is kept");
        Settings::SetInt(key, n);
        return;
    }
    log::warn("scene save: the note for " + key + " holds no value; the key is kept");
}

}  // namespace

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
    for (const auto& s : ShelfManagers)
        if (const ShelfHandler_Cloth* shelf = s.get()) noteShelfKeys(*facility, *shelf);
    facility->save(selected);
}

void GpManager_Cloth::stockChanged() {
    if (!tutorialFinished()) return;
    // Once at the end of the frame, however many items moved in it.
    cancelInvoke("autosave");
    invoke("autosave", 0.0f);
}

void GpManager_Cloth::restoreShelfKeys(const ShelfHandler_Cloth& shelf) {
    const SceneSaveManager* facility = saveFacility();
    if (!facility || !facility->restoredOnLoad()) return;
    const SceneSave::Notes& notes = facility->lastRestore().notes;
    // No save yet, or one from before saves carried the shelves: the keys stand, and a save
    // made now puts shelves and boxes side by side before anything moves.
    if (notes.find(noteFor(shelf.PlayerPref_Name)) == notes.end()) {
        stockChanged();
        return;
    }
    for (const std::string* key :
         {&shelf.PlayerPref_Name, &shelf.Product_Name, &shelf.Productnumber})
        restoreKey(notes, *key);
}

}  // namespace sg
