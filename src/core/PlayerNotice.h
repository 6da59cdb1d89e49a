#pragma once
// A short message to the player that goes again by itself: why something the player tried does
// not work (a shelf that holds another colour, too little energy, no video to watch). One per
// scene; `say` does nothing in a scene without one.

#include <string>

#include "platform/object/Component.h"

namespace sg {

class GameObject;
class Text;

class PlayerNotice : public Behaviour<PlayerNotice> {
public:
    SG_COMPONENT(PlayerNotice);
    static void describe(ClassBuilder<PlayerNotice>& b);

    /// The notice of the loaded scene (set when it is created).
    static Ref<PlayerNotice> instance;

    Ref<GameObject> panel;  ///< shown with the message; hides itself again (MessageTimeout)
    Ref<Text> message;

    /// Shows `text` on the scene's notice, afresh (its time starts again), with the error sound.
    static void say(const std::string& text);
    void show(std::string text);

    void awake() override;
};

}  // namespace sg
