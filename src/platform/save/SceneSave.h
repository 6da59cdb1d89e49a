#pragma once
// The scene save: the saveable objects of a scene written to a JSON file, and brought back.
//
// What is saved: every active object of the scene that one of the kinds picks out (not looking
// inside it for more), as the name of the template it was copied from and its world pose; and
// for it and every part of it that its template has too, each component's fields that the
// class's one description marks `saved`, with the part's local pose where it differs from the
// template's. Parts without saved fields keep the template's pose (a box's flaps: the box plays
// its open animation again). Parts the object grew after it was copied (the items a box builds)
// are not saved: the object builds them again. Active flags and enabled switches are not saved
// either: the game's own start-up switches things on.
//
// What a restore does: each saved object is copied again from its template, given its pose and
// saved fields while it is still asleep, and only then put into the scene, so its awake and
// everything after already see the saved values. Whatever cannot be read is left out with a
// log line: a file that is not a scene save of this version as a whole restores nothing; an
// object whose kind or template is unknown, a part the template no longer has, a field that is
// no longer saved or holds a value of the wrong type are skipped one by one.
//
// A save also carries notes: short texts by key that the game writes with the objects, in the
// same file, so that they are on the disk exactly when those objects are (the game notes which
// paid order's boxes a save already holds). A restore hands them back; notes of the wrong type
// are left out with a log line.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/save/SaveKind.h"

namespace sg {

class Scene;

class SceneSave {
public:
    static constexpr std::string_view kFormat = "storegame scene save";
    static constexpr int kVersion = 1;

    SceneSave() = default;
    explicit SceneSave(std::vector<SaveKind> kinds) : m_kinds(std::move(kinds)) {}
    void addKind(SaveKind kind) { m_kinds.push_back(std::move(kind)); }
    const std::vector<SaveKind>& kinds() const { return m_kinds; }

    using Notes = std::map<std::string, std::string, std::less<>>;
    /// Writes `value` under `key` with every capture from now on (an empty value removes it).
    void setNote(std::string_view key, std::string_view value);
    /// The note under `key`; empty when there is none.
    std::string note(std::string_view key) const;
    const Notes& notes() const { return m_notes; }
    void setNotes(Notes notes) { m_notes = std::move(notes); }

    /// The save file name of a scene: its name (characters other than letters, digits, '-', '_'
    /// and '.' made '_') with ".json".
    static std::string fileNameFor(std::string_view sceneName);

    /// The saveable objects of `scene` as the save file's text.
    std::string capture(const Scene& scene) const;
    /// Writes capture(scene) to `file`, atomically. False (and logged) when it cannot.
    bool save(const Scene& scene, const std::filesystem::path& file) const;

    struct Result {
        enum class Status {
            Restored,    ///< the file was read; `restored` objects came back, `skipped` not
            NoFile,      ///< nothing saved yet
            Unreadable,  ///< not a scene save of this version: nothing restored
            ReadFailed,  ///< the file is there but could not be read (left where it is)
        };
        Status status = Status::NoFile;
        int restored = 0;
        int skipped = 0;
        std::string reason;              ///< why it is unreadable or could not be read
        std::filesystem::path setAside;  ///< where an unreadable file was moved
        Notes notes;                     ///< the notes the file carried
    };
    /// Restores the objects saved in `file` into `scene`. An unreadable file is moved aside
    /// (see savefile::moveAside) so the next save does not overwrite it.
    Result restore(Scene& scene, const std::filesystem::path& file) const;
    /// The same from the file's text, with no file handling.
    Result restoreText(Scene& scene, std::string_view text) const;

private:
    const SaveKind* kind(std::string_view name) const;
    std::vector<SaveKind> m_kinds;
    Notes m_notes;
};

}  // namespace sg
