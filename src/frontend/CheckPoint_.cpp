/*
 * Moves the story on when a collider tagged "Player" enters: the next checkpoint is shown first,
 * then the story handler is called, and the checkpoint hides itself last, so that it does not fire
 * again.
 */
#include "frontend/CheckPoint_.h"

#include "frontend/ShopPurchaseHandler.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"

namespace sg {

void CheckPoint_::describe(ClassBuilder<CheckPoint_>& b) {
    b.field("GetIncar", &CheckPoint_::GetIncar)
        .field("GetOutcar", &CheckPoint_::GetOutcar)
        .field("Talk", &CheckPoint_::Talk)
        .field("Cutscene", &CheckPoint_::Cutscene)
        .field("NextPoint", &CheckPoint_::NextPoint);
}

void CheckPoint_::onTriggerEnter(Collider& other) {
    GameObject* who = other.gameObject();
    if (!who || !who->compareTag("Player")) return;
    if (GameObject* next = NextPoint.get()) next->setActive(true);
    ShopPurchaseHandler* story = ShopPurchaseHandler::Instanced.get();
    // `Talk` wins if both flags are set; without a story handler the checkpoint still hides
    // itself.
    if (Talk) {
        if (story) story->talk();
    } else if (Cutscene) {
        if (story) story->EndCutsceneS_();
    } else {
        return;  // a plain checkpoint stays on the way
    }
    if (GameObject* self = gameObject()) self->setActive(false);
}

}  // namespace sg
