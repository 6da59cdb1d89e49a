/*
 * Puts a text on the scene's single notice and plays the error sound. The static say reaches the
 * instance that awake stored and hands over to show, so a second message replaces the first at
 * once instead of queueing behind it.
 */
#include "core/PlayerNotice.h"

#include "core/RefOps.h"
#include "frontend/AudioManager.h"
#include "platform/object/GameObject.h"

namespace sg {

Ref<PlayerNotice> PlayerNotice::instance;

void PlayerNotice::describe(ClassBuilder<PlayerNotice>& b) {
    b.field("panel", &PlayerNotice::panel)
        .required()
        .field("message", &PlayerNotice::message)
        .required()
        .method("show", &PlayerNotice::show);
}

void PlayerNotice::awake() {
    instance = Ref<PlayerNotice>(this);
}

void PlayerNotice::say(const std::string& text) {
    if (PlayerNotice* n = instance.get()) n->show(text);
}

void PlayerNotice::show(std::string text) {
    setText(message, std::move(text));
    // Hidden and shown again, so that its time starts anew.
    setActive(panel, false);
    setActive(panel, true);
    AudioManager::play(&AudioManager::errormsg);
}

}  // namespace sg
