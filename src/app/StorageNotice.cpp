/*
 * Keeps a warning panel in step with whether the game can save. createForRun builds the panel
 * hidden and hands it to the component; from then on update rebuilds the message and shows the
 * panel just while it isn't empty.
 */
#include "app/StorageNotice.h"

#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/persist/DiskWriter.h"
#include "scenes/SceneKit.h"

namespace sg {

void StorageNotice::describe(ClassBuilder<StorageNotice>&) {}

StorageNotice& StorageNotice::createForRun(World& world) {
    GameObject& root = canvas(world.persistentScene(), "StorageNotice", 900);
    auto& notice = root.addComponent<StorageNotice>();
    // Low in the middle, clear of the objective line at the top, the walking stick and the
    // buttons below.
    GameObject& panelObj = panel(root, "Panel", anchor::Bottom, {0, -250}, {660, 58},
                                 Color::rgb(120, 30, 30, 0.88f), 12.0f);
    notice.m_panel = &panelObj;
    notice.m_text = &label(panelObj, "Text", "", anchor::Center, {0, 0}, {640, 54}, 19.0f);
    panelObj.setActive(false);
    return notice;
}

void StorageNotice::setSecondCopy(std::string holder) {
    m_secondCopyOf = std::move(holder);
    // Shows the line at once, without waiting for the next frame.
    update();
}

std::string StorageNotice::message() const {
    // Comes before the disk's state: while another copy owns the data, this window saves nothing
    // whatever the disk does.
    if (!m_secondCopyOf.empty())
        return "Another copy of the game (" + m_secondCopyOf +
               ") is using this saved game: this window saves nothing.";
    const diskwriter::Status s = diskwriter::status();
    if (s.problem.empty()) return {};
    if (s.forGood)
        return "Progress cannot be kept here (" + s.problem +
               "): the game plays on, but what you do is lost when it closes.";
    return "The game cannot save right now (" + s.problem +
           "). Your progress is kept and saved as soon as it can be.";
}

void StorageNotice::update() {
    diskwriter::logFailures();
    const std::string text = message();
    if (Text* t = m_text.get())
        if (t->text != text) t->text = text;
    // Equal means out of step: shown with nothing to say, or hidden with a message waiting.
    // Otherwise the panel is left alone.
    if (GameObject* p = m_panel.get())
        if (p->activeSelf() == text.empty()) p->setActive(!text.empty());
}

}  // namespace sg
