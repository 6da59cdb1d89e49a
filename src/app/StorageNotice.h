#pragma once
// The line at the bottom of the screen that says when the game cannot save: another copy of the
// game owns the data folder (this one plays without saving), or the disk refuses the game's
// writes for now (full, read-only, the settings file held by another program; everything is
// kept and saved as soon as the disk takes it). Hidden while saving works. One per run, in the
// persistent scene; it also writes what the disk writer reports to the log.

#include <string>

#include "platform/object/Component.h"

namespace sg {

class Text;
class World;

class StorageNotice : public Behaviour<StorageNotice> {
public:
    SG_COMPONENT(StorageNotice);
    static void describe(ClassBuilder<StorageNotice>& b);

    /// The notice of the run: an object "StorageNotice" of the persistent scene.
    static StorageNotice& createForRun(World& world);
    /// This copy of the game does not own the data folder: it never saves.
    void setSecondCopy(std::string holder);

    /// What it says now; empty while saving works.
    std::string message() const;

    void update() override;

private:
    Ref<GameObject> m_panel;
    Ref<Text> m_text;
    std::string m_secondCopyOf;  ///< who owns the data folder, when this copy does not
};

}  // namespace sg
