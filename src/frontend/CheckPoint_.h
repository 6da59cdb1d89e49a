#pragma once
// A checkpoint on the player's way through the story: a trigger volume that shows the next
// checkpoint and, when it is the seller's or the last one, starts the talk or the end cutscene.

#include "platform/object/Component.h"

namespace sg {

class GameObject;

class CheckPoint_ : public Behaviour<CheckPoint_> {
public:
    SG_COMPONENT(CheckPoint_);
    static void describe(ClassBuilder<CheckPoint_>& b);

    bool GetIncar = false;
    bool GetOutcar = false;
    bool Talk = false;      ///< reaching it starts the talk with the seller
    bool Cutscene = false;  ///< reaching it starts the end cutscene
    Ref<GameObject> NextPoint;

    void onTriggerEnter(Collider& other) override;
};

}  // namespace sg
