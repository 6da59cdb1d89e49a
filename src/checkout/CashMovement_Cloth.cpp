/*
 * Glides a laid note or coin from where it appears to one of the counter's money spots. Being
 * enabled starts the glide and its timer, update moves the item a step each frame, and waiedd ends
 * the movement wherever the item then is.
 */
#include "checkout/CashMovement_Cloth.h"

#include "checkout/CashCounterHandler_Cloth.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"

namespace sg {

void CashMovement_Cloth::describe(ClassBuilder<CashMovement_Cloth>& b) {
    b.field("transform_", &CashMovement_Cloth::transform_)
        .field("cashed", &CashMovement_Cloth::cashed)
        .method("movement", &CashMovement_Cloth::movement)
        .method("waiedd", &CashMovement_Cloth::waiedd);
}

void CashMovement_Cloth::onEnable() {
    movement(true);
}

void CashMovement_Cloth::movement(bool valuess) {
    transform_ = valuess;
    invoke("waiedd", kGlideSeconds);
}

void CashMovement_Cloth::update() {
    if (transform_) moveto(gameObject());
}

// The spot is read anew each frame, so a note still gliding turns towards the spot the counter
// has chosen for the next one.
void CashMovement_Cloth::moveto(GameObject* item) {
    CashCounterHandler_Cloth* counter = CashCounterHandler_Cloth::Inst.get();
    if (!item || !counter) return;
    const int32_t index = cashed ? counter->cashnumber : counter->coinnumber;
    if (index < 0 || static_cast<size_t>(index) >= counter->Positions_p.size()) return;
    GameObject* spot = counter->Positions_p[static_cast<size_t>(index)].get();
    if (!spot) return;
    const Vec3 from = item->position(), to = spot->position();
    const Vec3 gap = to - from;
    const float distance = gap.length();
    const float step = kSpeed * Time::deltaTime();
    // The last step lands exactly on the spot, which also keeps a distance of zero out of the
    // division. With 2 to go and a step of 0.5, a quarter of the gap is covered.
    item->setPosition(distance <= step ? to : from + gap * (step / distance));
}

void CashMovement_Cloth::waiedd() {
    transform_ = false;
}

}  // namespace sg
