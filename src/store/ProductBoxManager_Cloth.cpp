/*
 * Fills a stock box with its items and rescues a box that falls out of the world. start()
 * schedules wait(), which sizes Vege_ and then calls Inti() to make one item per slot. The shelf
 * code later takes items from StoreItems and puts them back, moving totalvege_left in step; that
 * field is the index of the last item, not a count.
 */
#include "store/ProductBoxManager_Cloth.h"

#include "platform/physics/Rigidbody.h"

#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "store/ProductPriceHandler_Cloth.h"

namespace sg {

void ProductBoxManager_Cloth::describe(ClassBuilder<ProductBoxManager_Cloth>& b) {
    using P = ProductBoxManager_Cloth;
    b.field("Vege_prefebs", &P::Vege_prefebs)
        .field("positions_box", &P::positions_box)
        .field("Vege_", &P::Vege_)
        .field("vege_nam", &P::vege_nam, true)
        .field("totalvege_left", &P::totalvege_left, true)
        .range(-1, 11)  // the last of a box's 12 items; -1: empty
        .field("ProductNumber", &P::ProductNumber, true)
        .range(0, 3)
        .field("StoreItems", &P::StoreItems)
        .field("itemvalues", &P::itemvalues)
        .field("savestring_name", &P::savestring_name)
        .field("boxopen", &P::boxopen, true)
        .method("wait", &P::wait)
        .method("Inti", &P::Inti)
        .method("MinusObjects", &P::MinusObjects);
}

// The items are built a moment after the box appears, so that a box the scene save brings back
// has its stored fill and open state by then.
void ProductBoxManager_Cloth::start() {
    invoke("wait", 0.07f);
}

void ProductBoxManager_Cloth::wait() {
    Vege_.assign(positions_box.size(), Ref<GameObject>{});
    if (boxopen)
        if (Animator* anim = getComponent<Animator>()) anim->Play("box OpenAnim");
    Inti();
}

void ProductBoxManager_Cloth::Inti() {
    // A variant outside 0 to 3, or one without a template, builds nothing: StoreItems stays empty
    // and the shelf's PlaceFruit finds no item to place.
    if (ProductNumber < 0 || ProductNumber > 3) return;
    if (static_cast<size_t>(ProductNumber) >= Vege_prefebs.size()) return;
    GameObject* original = Vege_prefebs[static_cast<size_t>(ProductNumber)].get();
    if (!original) return;
    if (totalvege_left >= static_cast<int32_t>(positions_box.size())) {
        // More items than slots: build what fits and keep the count honest.
        log::warn("box " + gameObject()->name() + ": " + std::to_string(totalvege_left + 1) +
                  " items for " + std::to_string(positions_box.size()) + " slots");
        // The field is an index, so the limit is slots - 1: with 12 slots, 14 (15 items) becomes
        // 11. With no slots it becomes -1 and the loop below does not run.
        totalvege_left = static_cast<int32_t>(positions_box.size()) - 1;
    }
    for (int32_t n = 0; n <= totalvege_left; ++n) {
        GameObject* slot = positions_box[static_cast<size_t>(n)].get();
        // An empty slot reference still yields an item, at the box's own place, so item n stays at
        // index n.
        Vec3 pos = slot ? slot->position() : gameObject()->position();
        Quat rot = slot ? slot->rotation() : gameObject()->rotation();
        StoreItems.push_back(World::current().instantiate(*original, pos, rot, gameObject()));
    }
}

void ProductBoxManager_Cloth::MinusObjects() {
    ++totalvege_left;
}

void ProductBoxManager_Cloth::update() {
    GameObject* self = gameObject();
    // A box with a parent is left alone, whatever its height.
    if (!self || self->position().y >= kLostBelow || self->parent()) return;
    log::warn("box '" + self->name() + "' fell out of the store; put back inside the door");
    self->setPosition(kRecoverAt);
    // Without this the box would keep its falling speed after the move.
    if (auto* rb = self->getComponent<Rigidbody>()) rb->setVelocity({});
}

}  // namespace sg
