/*
 * Lets the player carry one box at a time and drop or throw it, and removes certain thrown boxes
 * after a delay. Each update handles the keys, moves the held box and then runs ScoendRay, which
 * highlights what is looked at and sets the hub's flags and buttons. heldObj says what is in the
 * hands here, while the hub's pickupbox and CurrenPickBox tell the aim ray and other classes.
 * currentprop, set by the aim ray, is also what the pick-up and release steps relayer. Boxes
 * awaiting removal queue in m_thrown, and waited takes them out one by one.
 */
#include "input/ProductPickUp_Cloth.h"
#include "core/RefOps.h"

#include "core/GpManager_Cloth.h"
#include "frontend/AudioManager.h"
#include "platform/anim/Animator.h"
#include "platform/input/InputState.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/persist/GameKeys.h"
#include "platform/persist/SettingsStore.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Renderables.h"
#include "store/ProductBoxManager_Cloth.h"
#include "store/ShelfHandler_Cloth.h"

namespace sg {

// The name "waited" registered here is the string ThrowObject passes to invoke.
void ProductPickUp_Cloth::describe(ClassBuilder<ProductPickUp_Cloth>& b) {
    using P = ProductPickUp_Cloth;
    b.field("player", &P::player)
        .required()
        .field("holdPos", &P::holdPos)
        .required()
        .field("Setpos", &P::Setpos)
        .required()
        .field("throwForce", &P::throwForce)
        .field("pickUpRange", &P::pickUpRange)
        .field("rotationSensitivity", &P::rotationSensitivity)
        .field("heldObj", &P::heldObj)
        .field("heldObjRb", &P::heldObjRb)
        .field("canDrop", &P::canDrop)
        .field("LayerNumber", &P::LayerNumber)
        .field("pickAnimations", &P::pickAnimations)
        .required()
        .field("currentprop", &P::currentprop)
        .field("currentshelf", &P::currentshelf)
        .field("currentdustbin", &P::currentdustbin)
        .method("DropObject", &P::DropObject)
        .method("ThrowObject", &P::ThrowObject)
        .method("MoveObject", &P::MoveObject)
        .method("RotateObject", &P::RotateObject)
        .method("StopClipping", &P::StopClipping)
        .method("ScoendRay", &P::ScoendRay)
        .method("waited", &P::waited);
}

namespace {

// Outline width of an object being looked at; 0 takes the outline away.
constexpr float kHighlight = 7.0f;
constexpr int32_t kCarriedLayer = 6;
// Time between a throw and the call of waited that removes the box.
constexpr float kRemoveDelay = 0.6f;

void setOutline(GameObject* o, float width) {
    if (!o) return;
    if (Outline* ol = o->getComponent<Outline>()) ol->OutlineWidth = width;
}

// An index beyond the hub's list is ignored, so a scene may have fewer hints.
void setHint(GpManager_Cloth& gm, size_t i, bool active) {
    if (i < gm.Tutorialobj.size()) setActive(gm.Tutorialobj[i], active);
}

/// Plays a state unless it is the one already playing: a replay would start the clip again
/// and the aim ray asks for the same state every frame.
void playOnce(Animator* a, const std::string& state) {
    if (a && a->lastState(0) != state) a->Play(state, 0);
}

Collider* colliderOf(GameObject* o) {
    return o ? o->getComponent<Collider>() : nullptr;
}

// Acts only when there is a physics world and both objects have a collider. A pick-up sets the
// exemption, and a drop or throw has to lift it for the same pair, or the player would go on
// passing through the box.
void ignorePlayer(GameObject* obj, GameObject* playerObj, bool ignore) {
    PhysicsWorld* physics = PhysicsWorld::currentOrNull();
    Collider* a = colliderOf(obj);
    Collider* b = colliderOf(playerObj);
    if (physics && a && b) physics->ignoreCollision(*a, *b, ignore);
}

Ray aimRay(const GameObject& from) {
    return Ray{from.position(), from.forward()};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lifecycle and the per-frame step

void ProductPickUp_Cloth::start() {
    // Replaces whatever value the LayerNumber field held; PickUpObject puts the box on this layer.
    LayerNumber = Layers::nameToLayer("holdLayer");
}

void ProductPickUp_Cloth::update() {
    GpManager_Cloth* gm = GpManager_Cloth::instance.get();
    const InputState& in = Input::state();
    if (in.pressed(Key::E)) {
        if (!heldObj.get()) {
            PhysicsWorld* physics = PhysicsWorld::currentOrNull();
            if (physics && gm) {
                auto hit = physics->raycast(aimRay(*gameObject()), pickUpRange);
                GameObject* body = hit ? hit->body.get() : nullptr;
                if (body && body->compareTag("canPickUp") && !isLeaving(body))
                    keyboardPickUp(*body, *gm);
            }
        } else if (canDrop) {
            // Has to come before DropObject, which clears the heldObj that StopClipping measures
            // to.
            StopClipping();
            DropObject();
        }
    }
    // Read again because the E key may have filled or emptied the hands just above. A box picked
    // up in this frame is moved to its place at once.
    if (heldObj.get()) {
        MoveObject();
        // Sets canDrop for the T test below, so a throw is refused in the same frame that R is
        // held. The E test above ran earlier and saw the value from the previous frame.
        RotateObject();
        // The key does nothing while the throw button is hidden (the tutorial's first steps).
        if (in.pressed(Key::T) && canDrop && (!gm || gm->throwAllowed())) {
            StopClipping();
            ThrowObject();
            // ScoendRay reads this flag to tell whether the player is carrying, so it is cleared
            // before that call.
            if (gm) gm->pickupbox = false;
        }
    }
    ScoendRay();
}

void ProductPickUp_Cloth::keyboardPickUp(GameObject& obj, GpManager_Cloth& gm) {
    PickUpObject(&obj);
    gm.CurrenPickBox = &obj;
    gm.pickupbox = true;
    // The tutorial moves on only from its own pick-up step; a box taken at another step, or after
    // the tutorial, changes no hints here.
    if (gm.atStep(TutorialStep::PickUpBox) && !tutorialFinished()) {
        setHint(gm, 0, false);
        setHint(gm, 1, true);
        gm.goToStep(TutorialStep::FillShelf);
    }
    gm.UpdateObjective(Objective::FillShelf);
    gm.PickUpBox_check();
}

// ---------------------------------------------------------------------------------------------
// Carrying

bool ProductPickUp_Cloth::isLeaving(const GameObject* box) const {
    // m_thrown can hold empty references, which would compare equal to a null box without this
    // test.
    if (!box) return false;
    for (const Ref<GameObject>& thrown : m_thrown)
        if (thrown.get() == box) return true;
    return false;
}

void ProductPickUp_Cloth::PickUpObject(GameObject* pickUpObj) {
    if (!pickUpObj || isLeaving(pickUpObj)) return;
    auto* rb = pickUpObj->getComponent<Rigidbody>();
    // An object without a Rigidbody is turned down before anything has been changed.
    if (!rb) return;
    heldObj = pickUpObj;
    heldObjRb = rb;
    // A kinematic body is not moved by gravity or forces, so the box stays where MoveObject puts
    // it.
    rb->isKinematic = true;
    if (GameObject* hold = holdPos.get()) pickUpObj->setParent(hold, true);
    if (GameObject* pose = Setpos.get()) {
        pickUpObj->setPosition(pose->position());
        pickUpObj->setRotation(pose->rotation());
    }
    pickUpObj->setLayer(LayerNumber);
    ignorePlayer(pickUpObj, player.get(), true);
    if (Animator* hands = pickAnimations.get()) hands->Play("PickUpAnimation", 0);
    setOutline(currentprop.get(), 0.0f);
    if (GpManager_Cloth* gm = GpManager_Cloth::instance.get()) setActive(gm->PickUpButton, false);
    // When currentprop is the box itself, this replaces the LayerNumber set above and takes the
    // children along, so the order of the two calls decides the final layer.
    ChangeLayerRecursively(currentprop.get(), kCarriedLayer);
    AudioManager::play(&AudioManager::picked_);
}

// Does the carrying part alone, without the hub and tutorial steps that keyboardPickUp adds.
void ProductPickUp_Cloth::touchpick(GameObject* pickUpObjs) {
    PickUpObject(pickUpObjs);
}

// Sets only the position, replacing the one PickUpObject took from Setpos; the rotation from
// Setpos, or from RotateObject, is kept.
void ProductPickUp_Cloth::MoveObject() {
    GameObject* obj = heldObj.get();
    GameObject* hold = holdPos.get();
    if (obj && hold) obj->setPosition(hold->position());
}

void ProductPickUp_Cloth::RotateObject() {
    const InputState& in = Input::state();
    if (!in.held(Key::R)) {
        // Dropping is allowed again as soon as R is up, the next time this runs.
        canDrop = true;
        return;
    }
    canDrop = false;
    GameObject* obj = heldObj.get();
    if (!obj) return;
    // With a rotationSensitivity of 2, a sideways mouse move of 10 turns the box 20 degrees about
    // its own down axis. The second turn then uses the right axis as this one has left it.
    obj->rotateLocal(-Vec3::up(), in.mouseDelta.x * rotationSensitivity);
    obj->rotateLocal(Vec3::right(), in.mouseDelta.y * rotationSensitivity);
}

void ProductPickUp_Cloth::StopClipping() {
    GameObject* self = gameObject();
    GameObject* obj = heldObj.get();
    PhysicsWorld* physics = PhysicsWorld::currentOrNull();
    if (self && obj && physics) {
        // Anything solid between the eyes and the carried box (it is held low and to the side,
        // so the line is the one to the box, not the aim) means the box went into a wall or a
        // shelf: it is let go just below the eyes instead, on the player's side.
        const Vec3 from = self->position();
        const Vec3 toBox = obj->position() - from;
        const float d = toBox.length();
        GameObject* body = player.get();
        bool blocked = false;
        // Avoids dividing by zero when the box sits at the eyes; it then counts as not blocked.
        if (d > 1e-4f) {
            // All hits are needed because the nearest may be the player or the box itself, which
            // are passed over below. The ray is d long, so a wall behind the box does not count.
            for (const RaycastHit& hit : physics->raycastAll(Ray{from, toBox / d}, d)) {
                GameObject* owner = hit.body.get();
                if (owner && owner != obj && owner != body) blocked = true;
            }
        }
        // With the eyes at a height of 1.6 the box is put at 1.1.
        if (blocked) obj->setPosition({from.x, from.y - 0.5f, from.z});
    }
    // Undoes the relayering of PickUpObject for currentprop and its children, whether or not the
    // way was blocked.
    ChangeLayerRecursively(currentprop.get(), 0);
}

void ProductPickUp_Cloth::DropObject() {
    GameObject* obj = heldObj.get();
    if (obj) {
        ignorePlayer(obj, player.get(), false);
        obj->setLayer(0);
        if (Rigidbody* rb = heldObjRb.get()) rb->isKinematic = false;
        obj->setParent(nullptr, true);
    }
    // heldObj alone marks the hands as empty; heldObjRb keeps its last value.
    heldObj = nullptr;
}

void ProductPickUp_Cloth::ThrowObject() {
    // Nothing in the hands (dropped, or gone): there is nothing to throw. Nor is there while
    // the throw button is hidden, whoever calls.
    GameObject* obj = heldObj.get();
    if (!obj) return;
    GpManager_Cloth* gm = GpManager_Cloth::instance.get();
    if (gm && !gm->throwAllowed()) return;
    ignorePlayer(obj, player.get(), false);
    obj->setLayer(0);
    Rigidbody* rb = heldObjRb.get();
    if (rb) rb->isKinematic = false;
    obj->setParent(nullptr, true);
    // Has to follow the end of the kinematic state, since a force does not move a kinematic body.
    if (rb) rb->addForce(gameObject()->forward() * throwForce);
    heldObj = nullptr;

    // After the tutorial a thrown box is queued for removal only if the bin is being watched and
    // totalvege_left is exactly -1; otherwise it stays in the world. During the tutorial each
    // throw queues its box.
    if (tutorialFinished()) {
        if (gm) {
            auto* box = gm->CurrenPickBox
                            ? gm->CurrenPickBox->getComponent<ProductBoxManager_Cloth>()
                            : nullptr;
            if (gm->watchdisbin && box && box->totalvege_left == -1) {
                m_thrown.push_back(gm->CurrenPickBox);
                invoke("waited", kRemoveDelay);
            }
            gm->UpdateObjective(Objective::ServeCustomers);
            setActive(gm->OpenBox_, false);
            setActive(gm->CloseBox_, false);
        }
    } else {
        // Without a hub an empty reference is queued, so the call scheduled below still has an
        // entry of its own to take.
        m_thrown.push_back(gm ? gm->CurrenPickBox : Ref<GameObject>{});
        invoke("waited", kRemoveDelay);
    }
    AudioManager::play(&AudioManager::throw_);
    if (gm) gm->offoutline();
}

// Takes the oldest entry. Each queued throw schedules one call with the same delay, so calls and
// entries keep the same order: boxes thrown at 0 and 0.4 go at 0.6 and 1.0.
void ProductPickUp_Cloth::waited() {
    Ref<GameObject> box;
    if (!m_thrown.empty()) {
        box = m_thrown.front();
        m_thrown.erase(m_thrown.begin());
    }
    GpManager_Cloth* gm = GpManager_Cloth::instance.get();
    if (GameObject* b = box.get()) {
        // Picked up again before it went: the hands are empty once it is gone.
        bool held = heldObj.get() == b;
        if (held) {
            heldObj = nullptr;
            heldObjRb = nullptr;
            // update runs RotateObject only while something is held, so the flag is reset here in
            // case R was down.
            canDrop = true;
        }
        // If the player has since taken a different box, CurrenPickBox is that one and the hub's
        // state is kept.
        if (gm && (held || (gm->pickupbox && gm->CurrenPickBox.get() == b))) {
            gm->pickupbox = false;
            gm->CurrenPickBox = nullptr;
            gm->offoutline();
        }
        if (Scene* s = b->scene()) s->world().destroy(b);
        if (gm) gm->stockChanged();
    }
    if (gm) {
        setHint(*gm, 2, true);
        if (!tutorialFinished()) gm->UpdateObjective(Objective::TapPriceTag);
    }
}

// Earlier layers are overwritten and not remembered, so a later call with 0 puts the whole tree on
// layer 0, whatever its parts had before.
void ProductPickUp_Cloth::ChangeLayerRecursively(GameObject* obj, int32_t layer) {
    if (!obj) return;
    obj->setLayer(layer);
    for (const auto& child : obj->children()) ChangeLayerRecursively(child.get(), layer);
}

// ---------------------------------------------------------------------------------------------
// The aim ray

void ProductPickUp_Cloth::ScoendRay() {
    GpManager_Cloth* gm = GpManager_Cloth::instance.get();
    PhysicsWorld* physics = PhysicsWorld::currentOrNull();
    GameObject* self = gameObject();
    if (!gm || !physics || !self) return;
    auto hit = physics->raycast(aimRay(*self), pickUpRange);
    // With nothing in range the outlines, buttons and flags stay as the last hit left them.
    if (!hit) return;
    GameObject* o = hit->body.get();
    if (!o) return;
    const std::string& t = o->tag();
    // Read once, so both halves of the method work from the same answer.
    const bool carrying = gm->pickupbox;

    // What the player looks at. A thrown box on its way out is not offered.
    if (t == "canPickUp" && !carrying && !isLeaving(o)) {
        currentprop = o;
        gm->currentobject_picked = o;
        setOutline(o, kHighlight);
        setActive(gm->PickUpButton, true);
        // InputManager passes taps on boxes, shelves, the shop sign, price tags, the cash table
        // and the laptop only while this flag is set.
        gm->Watchobjects = true;
    } else if ((t == "shopopen" || t == "cashtabel") && !carrying) {
        currentprop = o;
        setOutline(o, kHighlight);
        gm->Watchobjects = true;
    } else if (t == "setitemprice" && !carrying) {
        currentprop = o;
        // A tap on a price tag arms the tag stored here before it opens anything.
        gm->CurrentPrice_box = o;
        setOutline(o, kHighlight);
        gm->Watchobjects = true;
    } else if (t == "distbin" && carrying) {
        currentdustbin = o;
        setOutline(o, kHighlight);
        playOnce(o->getComponent<Animator>(), "BinAnimOpen");
        // ThrowObject needs this flag to queue a box for removal after the tutorial.
        gm->watchdisbin = true;
    } else if (t == "laptop" && !carrying) {
        // The laptop shares the bin's slot, so looking away clears its outline through
        // currentdustbin.
        currentdustbin = o;
        setOutline(o, kHighlight);
        gm->Watchobjects = true;
    } else {
        // Also reached when the tag is known but the hands are wrong for it, such as a box seen
        // while carrying or the bin seen with empty hands.
        if (GameObject* prop = currentprop.get()) {
            setOutline(prop, 0.0f);
            setActive(gm->PickUpButton, false);
            gm->Watchobjects = false;
        }
        if (GameObject* bin = currentdustbin.get()) {
            setOutline(bin, 0.0f);
            playOnce(bin->getComponent<Animator>(), "BinAnimClose");
            gm->watchdisbin = false;
        }
    }

    // The shelves, while carrying.
    if (!carrying) return;
    if (t == "Shelf1") {
        currentshelf = o;
        const bool finished = tutorialFinished();
        // The first shelf is open during the FillShelf step and once the tutorial is finished; at
        // other steps its buttons, hint and outline are switched off.
        if ((gm->atStep(TutorialStep::FillShelf) && !finished) || finished) {
            highlightShelf(0, *gm);
        } else {
            setActive(gm->putbackbutton, false);
            setActive(gm->placebutton, false);
            setHint(*gm, 1, false);
            setOutline(o, 0.0f);
        }
    } else if (t == "Shelf2" || t == "Shelf3" || t == "Shelf4") {
        currentshelf = o;
        // The character at index 5 is the digit: "Shelf3" gives '3' - '1' = 2. The four shelves
        // are thus numbered 0 to 3, with Shelf1 passing 0 above.
        highlightShelf(t[5] - '1', *gm);
    } else {
        setOutline(currentshelf.get(), 0.0f);
        setActive(gm->placebutton, false);
        // No branch above sets this flag while carrying, so clearing it here undoes nothing from
        // the same frame.
        gm->Watchobjects = false;
        setActive(gm->putbackbutton, false);
    }
}

// Expects currentshelf to be set already, and copies it to the hub with the shelf's number counted
// from 0.
void ProductPickUp_Cloth::highlightShelf(int32_t number, GpManager_Cloth& gm) {
    setOutline(currentshelf.get(), kHighlight);
    gm.currentshelf = currentshelf;
    gm.CurrentShelf_Number = number;
    gm.Watchobjects = true;
    GameObject* carried = gm.CurrenPickBox.get();
    auto* box = carried ? carried->getComponent<ProductBoxManager_Cloth>() : nullptr;
    // Place is offered only where the box's items may go (not on a shelf of another product,
    // or of another colour while that one stands there).
    GameObject* shelfObj = currentshelf.get();
    auto* shelf = shelfObj ? shelfObj->getComponent<ShelfHandler_Cloth>() : nullptr;
    // If the box or the shelf component is missing, Place is offered; with both present it needs
    // an empty refusal.
    setActive(gm.placebutton, !(box && shelf) || shelf->refusalFor(*box).empty());
    // Shown for a count of 10 or -1, hidden for 11 and when there is no box.
    setActive(gm.putbackbutton, box && box->totalvege_left <= 10);
}

}  // namespace sg
