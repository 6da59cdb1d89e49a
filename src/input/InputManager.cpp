#include "input/InputManager.h"

#include "checkout/CashCounterHandler_Cloth.h"
#include "checkout/CashReceive_Cloth.h"
#include "checkout/purchaseabelproduct_Cloth.h"
#include "core/GpManager_Cloth.h"
#include "core/ShopOpen_Close.h"
#include "ordering/ComputerShop_Cloth.h"
#include "platform/input/InputState.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Camera.h"
#include "store/ItemPriceManager_Cloth.h"
#include "store/ShelfHandler_Cloth.h"

namespace sg {

void TapTargets::board(GpManager_Cloth& hub) {
    hub.TapBoard();
}
void TapTargets::counterItem(purchaseabelproduct_Cloth& item) {
    item.PickUp_Item();
}
void TapTargets::payment(CashReceive_Cloth& money) {
    money.PickUp_Item();
}
void TapTargets::shelf(ShelfHandler_Cloth& shelf) {
    shelf.PlaceFruit();
}
void TapTargets::pickUp(GpManager_Cloth& hub) {
    hub.pickedddd();
}
void TapTargets::shopSign(ShopOpen_Close& sign) {
    sign.IntractWith_();
}
void TapTargets::priceTag(ItemPriceManager_Cloth& tag) {
    tag.IntractWith_();
}
void TapTargets::cashTable(CashCounterHandler_Cloth& counter) {
    counter.IntractWith_();
}
void TapTargets::computer(ComputerShop_Cloth& computer) {
    computer.IntractWith_();
}
TapTargets& TapTargets::game() {
    static TapTargets targets;
    return targets;
}

void InputManager::describe(ClassBuilder<InputManager>& b) {
    b.field("_maincamera", &InputManager::_maincamera).required();
}

void InputManager::awake() {
    touchControls = std::make_unique<PlayerInput1>();
}

void InputManager::onEnable() {
    if (touchControls) touchControls->Enable();
    if (GameObject* o = gameObject(); o && o->scene())
        m_feed.attach<&InputManager::feedInput>(o->scene()->world(), this);
}

void InputManager::onDisable() {
    m_feed.detach();
    if (touchControls) touchControls->Disable();
}

void InputManager::start() {
    if (!touchControls) return;
    Action* press = touchControls->Touch().TouchPress();
    if (!press) return;
    press->started.add<&InputManager::StartTouch>(this);
    press->canceled.add<&InputManager::EndTouch>(this);
}

void InputManager::feedInput() {
    if (!touchControls || !touchControls->asset) return;
    GameObject* o = gameObject();
    double time = o && o->scene() ? o->scene()->world().clock().time : 0.0;
    touchControls->asset->update(Input::state(), time);
}

void InputManager::StartTouch(const ActionContext&) {
    Action* position = touchControls ? touchControls->Touch().TouchPosition() : nullptr;
    if (position) dispatchTap(position->readValue<Vec2>());
}

namespace {

bool isShelfTag(const GameObject& o) {
    return o.compareTag("Shelf1") || o.compareTag("Shelf2") || o.compareTag("Shelf3") ||
           o.compareTag("Shelf4");
}

/// An object with a tag of the dispatch but without the component the tag stands for.
void missing(const GameObject& o, const char* component) {
    log::warn("tap on '" + o.name() + "' (tag \"" + o.tag() + "\"): it has no " + component);
}

/// The component a row calls, or null after saying why the tap ends here.
template <class C>
C* required(const GameObject& o, const char* name) {
    C* c = o.getComponent<C>();
    if (!c) missing(o, name);
    return c;
}

}  // namespace

void InputManager::dispatchTap(Vec2 screenPoint) {
    Camera* camera = _maincamera.get();
    PhysicsWorld* physics = PhysicsWorld::currentOrNull();
    if (!camera || !physics) return;
    const Ray ray = camera->screenPointToRay(screenPoint, Input::state().screenSize);
    const auto hit = physics->raycast(ray, PhysicsWorld::kMaxRayDistance);
    if (!hit) return;
    GameObject* object = hit->object.get();
    if (!object) return;
    GameObject* body = hit->body.get();
    if (!body) body = object;
    GpManager_Cloth* hub = GpManager_Cloth::instance.get();
    TapTargets& to = *m_targets;
    // Flags are read anew at every row: an operation may change them.
    auto watching = [&] { return hub && hub->Watchobjects; };
    auto freeHands = [&] { return watching() && !hub->pickupbox; };

    // a: the name board, while it may be named.
    if (body->compareTag("boardname") && hub && hub->saveboard_Name) to.board(*hub);

    // b, c: an item on the counter, or else the money a customer holds out.
    if (object->compareTag("PurchaseFruit")) {
        auto* item = required<purchaseabelproduct_Cloth>(*object, "purchaseabelproduct_Cloth");
        if (!item) return;
        to.counterItem(*item);
    } else if (object->compareTag("cashreceive")) {
        auto* money = required<CashReceive_Cloth>(*object, "CashReceive_Cloth");
        if (!money) return;
        to.payment(*money);
    }

    // d: a shelf takes an item from the open box.
    if (isShelfTag(*object) && watching()) {
        auto* shelf = required<ShelfHandler_Cloth>(*object, "ShelfHandler_Cloth");
        if (!shelf) return;
        to.shelf(*shelf);
    }

    // e: a box to pick up (the one the aim ray found).
    if (object->compareTag("canPickUp") && watching()) to.pickUp(*hub);

    // f to i end the tap when they act.
    if (object->compareTag("shopopen") && freeHands()) {
        if (auto* sign = required<ShopOpen_Close>(*object, "ShopOpen_Close")) to.shopSign(*sign);
        return;
    }
    if (body->compareTag("setitemprice") && freeHands()) {
        // Arm the tag in view first; the tapped tag then opens the panel only if it is that one.
        GameObject* inView = hub->CurrentPrice_box.get();
        if (!inView) return;
        auto* armed = required<ItemPriceManager_Cloth>(*inView, "ItemPriceManager_Cloth");
        if (!armed) return;
        armed->intract_ = true;
        if (auto* tag = required<ItemPriceManager_Cloth>(*object, "ItemPriceManager_Cloth"))
            to.priceTag(*tag);
        return;
    }
    if (body->compareTag("cashtabel") && freeHands()) {
        if (auto* c = required<CashCounterHandler_Cloth>(*object, "CashCounterHandler_Cloth"))
            to.cashTable(*c);
        return;
    }
    if (body->compareTag("laptop") && freeHands()) {
        if (auto* c = required<ComputerShop_Cloth>(*object, "ComputerShop_Cloth")) to.computer(*c);
        return;
    }

    // 5: nothing stopped the tap: the price tag in view is disarmed.
    if (hub)
        if (GameObject* inView = hub->CurrentPrice_box.get())
            if (auto* tag = inView->getComponent<ItemPriceManager_Cloth>()) tag->intract_ = false;
}

}  // namespace sg
