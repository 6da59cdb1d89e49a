// Carrying boxes in the real gameplay scene: the aim ray and what it highlights, picking up by key
// and by tap, dropping, turning, throwing and the removal of thrown boxes, the box buttons, no
// throw while the throw button is hidden, and a thrown box that cannot be taken back before it
// goes.

#include <gtest/gtest.h>

#include "support/GameplayWorld.h"

#include <cmath>
#include <memory>
#include <string>

#include "core/GpManager_Cloth.h"
#include "input/ProductPickUp_Cloth.h"
#include "platform/anim/Animator.h"
#include "platform/input/FirstPersonController.h"
#include "platform/input/InputState.h"
#include "platform/input/TouchControls.h"
#include "platform/object/World.h"
#include "platform/persist/SettingsStore.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Renderables.h"
#include "platform/sys/Links.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"
#include "store/ProductBoxManager_Cloth.h"
#include "store/ShelfHandler_Cloth.h"

namespace sg {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class Carry : public test::GameplayWorld {
protected:
    /// Loads the gameplay scene with the tutorial running (0) or finished (1). The starter box is
    /// taken away so that only the boxes a test makes are in the store.
    void load(int guideplayer) {
        Settings::SetInt("guideplayer", guideplayer);
        world->loadScene("GamePlay_Manager");
        frame();
        gm = GpManager_Cloth::instance.get();
        ASSERT_NE(gm, nullptr);
        carry = gm->pickedscript.get();
        ASSERT_NE(carry, nullptr);
        for (GameObject* b : world->findAllWithTag("canPickUp")) world->destroy(b);
        // Straight ahead and level, towards the back of the store.
        carry->gameObject()->getComponentInParent<FirstPersonController>()->setLook(180, 0);
        frame();
        // Past the spawner's count of restored customers (0.07 s), which sets the objective.
        for (int i = 0; i < 5; ++i) frame();
    }
    void frame() {
        Input::state().beginFrame();
        world->tick(kDt);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void seconds(float s) { frames(static_cast<int>(std::lround(s / kDt))); }
    void key(Key k) {
        Input::state().beginFrame();
        Input::state().tapKey(k);
        world->tick(kDt);
    }

    /// A point on the aim, `d` ahead of the eye.
    Vec3 ahead(float d = 2.0f) const {
        GameObject* eye = carry->gameObject();
        return eye->position() + eye->forward() * d;
    }
    /// A tagged object with a collider and an outline, centred on `at`.
    GameObject& target(const std::string& tag, Vec3 at) {
        GameObject& o = world->createObject("Target_" + tag);
        o.setTag(tag);
        o.setPosition(at);
        o.addComponent<BoxCollider>().size = {0.6f, 0.6f, 0.6f};
        o.addComponent<Outline>();
        return o;
    }
    /// A box of stock floating on the aim: `left` is its totalvege_left.
    GameObject& box(int32_t left, Vec3 at) {
        GameObject& o = target("canPickUp", at);
        o.addComponent<Rigidbody>().useGravity = false;
        o.addComponent<ProductBoxManager_Cloth>().totalvege_left = left;
        o.createChild("Item").createChild("Tag");
        return o;
    }
    /// Moves an object (somewhere else in the store) away from the aim.
    static void away(GameObject& o) { o.setPosition({0, -40, 0}); }
    /// Puts the box in view and picks it up with the key.
    void pickWithKey(GameObject& b) {
        b.setPosition(ahead());
        frame();
        key(Key::E);
    }
    static float outline(const GameObject* o) {
        const Outline* ol = o ? o->getComponent<Outline>() : nullptr;
        return ol ? ol->OutlineWidth : -1.0f;
    }
    static bool active(const Ref<GameObject>& o) { return o && o->activeSelf(); }
    std::string objective() const { return gm->Objecttxt_ ? gm->Objecttxt_->text : "<none>"; }
    std::string objectiveText(size_t i) const { return gm->objectives.at(i); }
    void setObjective(const std::string& s) { gm->Objecttxt_->text = s; }

    GpManager_Cloth* gm = nullptr;
    ProductPickUp_Cloth* carry = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The aim ray

TEST_F(Carry, TheAimRayHighlightsWhatFitsTheHandsAndRecordsIt) {
    load(1);
    struct Case {
        const char* tag;
        bool carrying;
        bool prop;          // becomes currentprop
        bool dustbinSlot;   // becomes currentdustbin
        bool view;          // Watchobjects
        bool pickUpButton;  // PickUpButton shown
        bool bin;           // watchdisbin
    };
    const Case cases[] = {
        {"canPickUp", false, true, false, true, true, false},
        {"shopopen", false, true, false, true, false, false},
        {"setitemprice", false, true, false, true, false, false},
        {"cashtabel", false, true, false, true, false, false},
        {"distbin", true, false, true, false, false, true},
        {"laptop", false, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        gm->pickupbox = c.carrying;
        gm->Watchobjects = false;
        gm->watchdisbin = false;
        carry->currentprop = nullptr;
        carry->currentdustbin = nullptr;
        gm->PickUpButton->setActive(false);
        GameObject& t = target(c.tag, ahead());
        if (std::string(c.tag) == "distbin") t.addComponent<Animator>().controller = "dustbin";
        frame();
        EXPECT_EQ(carry->currentprop.get() == &t, c.prop);
        EXPECT_EQ(carry->currentdustbin.get() == &t, c.dustbinSlot);
        EXPECT_EQ(outline(&t), 7.0f);
        EXPECT_EQ(gm->Watchobjects, c.view);
        EXPECT_EQ(active(gm->PickUpButton), c.pickUpButton);
        EXPECT_EQ(gm->watchdisbin, c.bin);
        EXPECT_EQ(gm->currentobject_picked.get() == &t, std::string(c.tag) == "canPickUp");
        EXPECT_EQ(gm->CurrentPrice_box.get() == &t, std::string(c.tag) == "setitemprice");
        if (c.bin) {
            EXPECT_EQ(t.getComponent<Animator>()->lastState(0), "BinAnimOpen");
        }
        world->destroy(&t);
        frame();
    }
}

TEST_F(Carry, AnythingElseClearsTheLastHighlightAndTheSkyKeepsIt) {
    load(1);
    GameObject& b = box(3, ahead());
    frame();
    ASSERT_TRUE(gm->Watchobjects);

    // Nothing within reach (up at the open ceiling): all stays as it was.
    auto* walker = carry->gameObject()->getComponentInParent<FirstPersonController>();
    walker->setLook(180, -85);
    frames(2);
    EXPECT_TRUE(gm->Watchobjects);
    EXPECT_TRUE(active(gm->PickUpButton));
    EXPECT_EQ(outline(&b), 7.0f);

    // Back level: the same box, then a thing of no interest in front of it.
    walker->setLook(180, 0);
    frame();
    GameObject& wall = target("Untagged", ahead(1.0f));
    frame();
    EXPECT_EQ(outline(&b), 0.0f);
    EXPECT_FALSE(active(gm->PickUpButton));
    EXPECT_FALSE(gm->Watchobjects);
    away(wall);

    // With a box carried another box in view falls to the same clearing row; the dustbin's lid
    // closes again once it is out of view.
    GameObject* bin = world->findByName("Dustbin");
    ASSERT_NE(bin, nullptr);
    gm->pickupbox = true;
    bin->setPosition(ahead() - Vec3{0, 0.43f, 0});
    frame();
    ASSERT_TRUE(gm->watchdisbin);
    ASSERT_EQ(outline(bin), 7.0f);
    away(*bin);
    frame();
    EXPECT_FALSE(gm->watchdisbin);
    EXPECT_EQ(outline(bin), 0.0f);
    EXPECT_EQ(bin->getComponent<Animator>()->lastState(0), "BinAnimClose");
    EXPECT_EQ(outline(&b), 0.0f);
    EXPECT_FALSE(active(gm->PickUpButton));
    EXPECT_NE(gm->currentobject_picked.get(), nullptr);  // only empty hands pick it up
}

TEST_F(Carry, AShelfInViewWhileCarryingOffersPlaceAndPutBackByTheBoxsCount) {
    load(1);
    struct Case {
        int32_t left;
        bool putBack;
    };
    GameObject& carried = box(0, {0, -40, 0});
    gm->pickupbox = true;
    gm->CurrenPickBox = &carried;
    GameObject& shelf = target("Shelf3", ahead());
    for (Case c : {Case{-1, true}, Case{10, true}, Case{11, false}, Case{40, false}}) {
        SCOPED_TRACE(c.left);
        carried.getComponent<ProductBoxManager_Cloth>()->totalvege_left = c.left;
        frame();
        EXPECT_EQ(outline(&shelf), 7.0f);
        EXPECT_TRUE(active(gm->placebutton));
        EXPECT_EQ(active(gm->putbackbutton), c.putBack);
        EXPECT_EQ(gm->currentshelf.get(), &shelf);
        EXPECT_EQ(gm->CurrentShelf_Number, 2);
        EXPECT_TRUE(gm->Watchobjects);
    }
    // Looking away from it while carrying puts all of that out again.
    away(shelf);
    GameObject& floor = target("Untagged", ahead());
    frame();
    EXPECT_EQ(outline(&shelf), 0.0f);
    EXPECT_FALSE(active(gm->placebutton));
    EXPECT_FALSE(active(gm->putbackbutton));
    EXPECT_FALSE(gm->Watchobjects);
    // With empty hands a shelf is nothing to look at.
    away(floor);
    shelf.setPosition(ahead());
    gm->pickupbox = false;
    frame();
    EXPECT_EQ(outline(&shelf), 0.0f);
    EXPECT_FALSE(active(gm->placebutton));
}

TEST_F(Carry, DuringTheTutorialTheFirstShelfAnswersOnlyAtStepOne) {
    load(0);
    GameObject& carried = box(2, {0, -40, 0});
    GameObject& shelf = target("Shelf1", ahead());
    for (int step : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE(step);
        gm->pickupbox = true;
        gm->CurrenPickBox = &carried;
        gm->guiditeration = step;
        gm->Tutorialobj[1]->setActive(true);
        gm->placebutton->setActive(true);
        gm->putbackbutton->setActive(true);
        shelf.getComponent<Outline>()->OutlineWidth = 7.0f;
        frame();
        bool answers = step == 1;
        EXPECT_EQ(outline(&shelf), answers ? 7.0f : 0.0f);
        EXPECT_EQ(active(gm->placebutton), answers);
        EXPECT_EQ(active(gm->putbackbutton), answers);
        EXPECT_EQ(active(gm->Tutorialobj[1]), answers);
        EXPECT_EQ(gm->currentshelf.get() == &shelf, answers);
        gm->currentshelf = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Picking up

TEST_F(Carry, PickingUpByKeyOrTapMovesTheGuideAsEachPathSays) {
    struct Case {
        const char* name;
        bool tap;
        int guideplayer;
        int step;
        int stepAfter;
        bool objective1;
        bool hintsMove;
    };
    const Case cases[] = {
        {"key at step 0", false, 0, 0, 1, true, true},
        {"key at step 2", false, 0, 2, 2, true, false},
        {"key after the tutorial", false, 1, 0, 0, true, false},
        {"tap at step 0", true, 0, 0, 1, true, true},
        {"tap at step 2", true, 0, 2, 1, true, true},
        {"tap after the tutorial", true, 1, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.guideplayer);
        GameObject& b = box(4, ahead());
        frame();
        ASSERT_EQ(gm->currentobject_picked.get(), &b);
        gm->guiditeration = c.step;
        gm->Tutorialobj[0]->setActive(true);
        gm->Tutorialobj[1]->setActive(false);
        setObjective("before");
        if (c.tap)
            gm->pickedddd();
        else
            key(Key::E);
        EXPECT_EQ(gm->guiditeration, c.stepAfter);
        EXPECT_EQ(objective(), c.objective1 ? objectiveText(1) : "before");
        EXPECT_EQ(active(gm->Tutorialobj[0]), !c.hintsMove);
        EXPECT_EQ(active(gm->Tutorialobj[1]), c.hintsMove);
        // Carried the same way whichever path took it.
        EXPECT_TRUE(gm->pickupbox);
        EXPECT_EQ(gm->CurrenPickBox.get(), &b);
        EXPECT_EQ(carry->heldObj.get(), &b);
        EXPECT_TRUE(b.getComponent<Rigidbody>()->isKinematic);
        EXPECT_EQ(b.parent(), carry->holdPos.get());
        EXPECT_EQ(b.layer(), 6);
        EXPECT_EQ(b.child(0)->child(0)->layer(), 6);
        EXPECT_EQ(outline(&b), 0.0f);
        EXPECT_FALSE(active(gm->PickUpButton));
        EXPECT_TRUE(physics->isIgnoringCollision(*b.getComponent<Collider>(),
                                                 *carry->player->getComponent<Collider>()));
        EXPECT_EQ(carry->pickAnimations->lastState(0), "PickUpAnimation");
        // A closed box offers to be opened.
        EXPECT_TRUE(active(gm->OpenBox_));
        EXPECT_FALSE(active(gm->CloseBox_));
    }
}

TEST_F(Carry, TheCarriedBoxFollowsTheHoldPointAndTurnsOnlyWithRHeld) {
    load(1);
    GameObject& b = box(4, ahead());
    pickWithKey(b);
    ASSERT_EQ(carry->heldObj.get(), &b);
    auto* walker = carry->gameObject()->getComponentInParent<FirstPersonController>();
    walker->setLook(90, 10);
    frame();
    EXPECT_LT(distance(b.position(), carry->holdPos->position()), 1e-4f);

    Quat before = b.rotation();
    Input::state().beginFrame();
    Input::state().mouseDelta = {30, 0};
    world->tick(kDt);  // R not held: no turn
    EXPECT_EQ(b.rotation(), before);
    EXPECT_TRUE(carry->canDrop);

    Input::state().setKey(Key::R, true);
    Input::state().beginFrame();
    Input::state().mouseDelta = {30, 0};
    world->tick(kDt);
    EXPECT_FALSE(carry->canDrop);
    EXPECT_NE(b.rotation(), before);

    // While R is held neither E nor T lets go of the box.
    key(Key::E);
    key(Key::T);
    EXPECT_EQ(carry->heldObj.get(), &b);
    EXPECT_TRUE(gm->pickupbox);
    Input::state().setKey(Key::R, false);
    frame();
    key(Key::E);
    EXPECT_EQ(carry->heldObj.get(), nullptr);
}

TEST_F(Carry, ADropLetsGoOfTheBoxButKeepsItMarkedAsCarried) {
    load(1);
    GameObject& b = box(4, ahead());
    pickWithKey(b);
    key(Key::E);
    EXPECT_EQ(carry->heldObj.get(), nullptr);
    EXPECT_TRUE(gm->pickupbox);
    EXPECT_EQ(gm->CurrenPickBox.get(), &b);
    EXPECT_EQ(b.parent(), nullptr);
    EXPECT_EQ(b.layer(), 0);
    EXPECT_FALSE(b.getComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(physics->isIgnoringCollision(*b.getComponent<Collider>(),
                                              *carry->player->getComponent<Collider>()));
    // The next E with empty hands takes it again.
    b.setPosition(ahead());
    frame();
    key(Key::E);
    EXPECT_EQ(carry->heldObj.get(), &b);
}

// ---------------------------------------------------------------------------------------------
// Throwing

TEST_F(Carry, AThrowClearsTheButtonsAndTheShelfHighlights) {
    load(1);
    GameObject& b = box(2, ahead());
    pickWithKey(b);
    for (const Ref<GameObject>& o :
         {gm->PickUpButton, gm->placebutton, gm->putbackbutton, gm->OpenBox_, gm->CloseBox_})
        o->setActive(true);
    for (const auto& s : gm->ShelfManagers) s->getComponent<Outline>()->OutlineWidth = 7.0f;
    gm->Watchobjects = true;
    key(Key::T);
    EXPECT_EQ(carry->heldObj.get(), nullptr);
    EXPECT_FALSE(gm->pickupbox);
    for (const Ref<GameObject>& o :
         {gm->PickUpButton, gm->placebutton, gm->putbackbutton, gm->OpenBox_, gm->CloseBox_})
        EXPECT_FALSE(active(o)) << o->name();
    for (const auto& s : gm->ShelfManagers) EXPECT_EQ(outline(s->gameObject()), 0.0f);
    EXPECT_FALSE(b.getComponent<Rigidbody>()->isKinematic);
    frames(10);
    EXPECT_GT(distance(b.position(), carry->holdPos->position()), 0.3f);  // it flew off
}

TEST_F(Carry, ABoxCarriedIntoAWallIsLetGoOnThePlayersSideAndStaysInTheStore) {
    load(1);
    // Close to the left wall, clear of the shelves, facing it: the box held ahead and to the
    // side is inside the wall.
    GameObject* playerObj = gm->fpsplayer.get();
    auto* walker = playerObj->getComponent<FirstPersonController>();
    GameObject& b = box(2, ahead());
    b.getComponent<Rigidbody>()->useGravity = true;
    pickWithKey(b);
    ASSERT_EQ(carry->heldObj.get(), &b);
    playerObj->setPosition({-5.4f, 0, 2.0f});
    walker->lookAt({-9.0f, 1.6f, 2.0f});
    frames(2);
    ASSERT_LT(b.position().x, -6.0f) << "the carried box is in the wall";
    key(Key::T);
    seconds(2.0f);
    // On the floor by the wall, where it was thrown (not fallen through and put back).
    EXPECT_GT(b.position().x, -6.0f);
    EXPECT_GT(b.position().y, -0.1f);
    EXPECT_LT(distance(b.position(), Vec3{-5.4f, b.position().y, 2.0f}), 3.0f);
}

TEST_F(Carry, ABoxThatFellOutOfTheWorldComesBackInsideTheDoor) {
    load(1);
    GameObject& b = box(3, {0, -10.0f, 20.0f});
    frame();
    EXPECT_LT(distance(b.position(), ProductBoxManager_Cloth::kRecoverAt), 0.2f);
    EXPECT_EQ(b.getComponent<ProductBoxManager_Cloth>()->totalvege_left, 3);
}

TEST_F(Carry, AfterTheTutorialOnlyAnEmptyBoxThrownAtTheDustbinGoes) {
    struct Case {
        bool atBin;
        int32_t left;
        bool removed;
    };
    for (Case c : {Case{true, -1, true}, Case{true, 0, false}, Case{false, -1, false},
                   Case{false, 5, false}}) {
        SCOPED_TRACE(std::to_string(c.atBin) + " " + std::to_string(c.left));
        load(1);
        GameObject& b = box(c.left, ahead());
        pickWithKey(b);
        GameObject* bin = world->findByName("Dustbin");
        if (c.atBin) bin->setPosition(ahead(1.6f) - Vec3{0, 0.43f, 0});
        frame();
        ASSERT_EQ(gm->watchdisbin, c.atBin);
        Ref<GameObject> thrown = &b;
        gm->Tutorialobj[2]->setActive(false);
        key(Key::T);
        EXPECT_EQ(objective(), objectiveText(11));
        seconds(0.5f);
        EXPECT_NE(thrown.get(), nullptr);
        seconds(0.2f);
        EXPECT_EQ(thrown.get() == nullptr, c.removed);
        EXPECT_EQ(active(gm->Tutorialobj[2]), c.removed);
        EXPECT_EQ(objective(), objectiveText(11));  // objective 3 belongs to the tutorial
    }
}

TEST_F(Carry, DuringTheTutorialEveryThrownBoxGoesWithHintTwoAndObjectiveThree) {
    for (int32_t left : {-1, 3}) {
        SCOPED_TRACE(left);
        load(0);
        gm->goToStep(TutorialStep::SetPrice);
        GameObject& b = box(left, ahead());
        pickWithKey(b);
        Ref<GameObject> thrown = &b;
        key(Key::T);
        seconds(0.5f);
        EXPECT_NE(thrown.get(), nullptr);
        EXPECT_FALSE(active(gm->Tutorialobj[2]));
        seconds(0.2f);
        EXPECT_EQ(thrown.get(), nullptr);
        EXPECT_TRUE(active(gm->Tutorialobj[2]));
        EXPECT_EQ(objective(), objectiveText(3));
    }
}

TEST_F(Carry, TheRemovalTakesTheThrownBoxNotTheOneCarriedSince) {
    load(0);
    GameObject& first = box(-1, ahead());
    pickWithKey(first);
    gm->goToStep(TutorialStep::SetPrice);
    key(Key::T);
    Ref<GameObject> thrown = &first;
    GameObject& second = box(6, ahead());
    pickWithKey(second);
    ASSERT_EQ(carry->heldObj.get(), &second);
    seconds(0.7f);
    EXPECT_EQ(thrown.get(), nullptr);
    EXPECT_EQ(carry->heldObj.get(), &second);
    EXPECT_TRUE(gm->pickupbox);
    EXPECT_EQ(gm->CurrenPickBox.get(), &second);
}

// While the throw button is hidden (carrying at tutorial steps 0 and 1) no way of throwing
// throws: the tutorial removes every thrown box, and at step 1 there would be no box left to
// fill the shelf from.
TEST_F(Carry, NothingThrowsWhileTheThrowButtonIsHidden) {
    enum class Path { Key, OnScreenKey, ThrowButton, Call };
    const struct {
        const char* name;
        Path path;
    } paths[] = {{"keyboard T", Path::Key},
                 {"on-screen T", Path::OnScreenKey},
                 {"throw button", Path::ThrowButton},
                 {"call", Path::Call}};
    for (int step : {0, 1}) {
        for (const auto& p : paths) {
            SCOPED_TRACE(std::string(p.name) + " at step " + std::to_string(step));
            load(0);
            GameObject& b = box(6, ahead());
            pickWithKey(b);
            gm->guiditeration = step;
            frame();
            ASSERT_FALSE(active(gm->thorwbutton));
            switch (p.path) {
                case Path::Key:
                    key(Key::T);
                    break;
                case Path::OnScreenKey:
                    world->findByName("KeyT")->getComponent<Button>()->click();
                    frame();
                    break;
                case Path::ThrowButton:
                    // Hidden, it takes no press; its own raise would still tap T.
                    EXPECT_FALSE(gm->thorwbutton->getComponent<Button>()->click());
                    gm->thorwbutton->getComponent<TouchKeyButton>()->raise();
                    frame();
                    break;
                case Path::Call:
                    carry->ThrowObject();
                    frame();
                    break;
            }
            Ref<GameObject> held = &b;
            seconds(0.7f);
            ASSERT_NE(held.get(), nullptr);
            EXPECT_EQ(carry->heldObj.get(), &b);
            EXPECT_TRUE(gm->pickupbox);
            EXPECT_TRUE(carry->thrownBoxes().empty());
            EXPECT_EQ(gm->guiditeration, step);
        }
    }
    // From step 2 the same key throws.
    load(0);
    GameObject& b = box(-1, ahead());
    pickWithKey(b);
    gm->goToStep(TutorialStep::SetPrice);
    frame();
    ASSERT_TRUE(active(gm->thorwbutton));
    key(Key::T);
    EXPECT_EQ(carry->heldObj.get(), nullptr);
    EXPECT_FALSE(gm->pickupbox);
}

// A box thrown and on its way to removal is not offered or taken again, by key or tap: taken
// back at step 2 it sent the guide to step 1, then went, leaving the tutorial with no box.
TEST_F(Carry, ABoxOnItsWayToRemovalCannotBeTakenBack) {
    for (bool byTap : {false, true}) {
        SCOPED_TRACE(byTap ? "tap" : "key");
        load(0);
        GameObject& b = box(-1, ahead());
        pickWithKey(b);
        gm->goToStep(TutorialStep::SetPrice);
        frame();
        key(Key::T);
        b.setPosition(ahead());
        b.getComponent<Rigidbody>()->setVelocity({});
        frame();
        // In view, it is neither highlighted nor offered.
        EXPECT_FALSE(active(gm->PickUpButton));
        EXPECT_EQ(outline(&b), 0.0f);
        gm->currentobject_picked = &b;  // as if the aim ray had found it a moment before
        if (byTap)
            gm->pickedddd();
        else
            key(Key::E);
        EXPECT_EQ(carry->heldObj.get(), nullptr);
        EXPECT_FALSE(gm->pickupbox);
        EXPECT_TRUE(gm->atStep(TutorialStep::SetPrice));
        carry->PickUpObject(&b);  // nor does the controller's own pick-up take it
        EXPECT_EQ(carry->heldObj.get(), nullptr);
        Ref<GameObject> thrown = &b;
        seconds(0.7f);
        EXPECT_EQ(thrown.get(), nullptr);
        EXPECT_TRUE(active(gm->Tutorialobj[2]));
        EXPECT_EQ(objective(), objectiveText(3));
        EXPECT_TRUE(gm->atStep(TutorialStep::SetPrice));
        // Every later step on the gone box is a no-op.
        key(Key::E);
        key(Key::T);
        gm->OPenBox();
        gm->CloseBox();
        gm->PickUpBox_check();
        gm->pickbasket();
        gm->pickedddd();
        gm->Tutorialobj[2]->setActive(false);
        carry->DropObject();
        carry->ThrowObject();
        carry->StopClipping();
        seconds(0.7f);
        EXPECT_FALSE(active(gm->Tutorialobj[2]));  // no second removal was set off
        EXPECT_FALSE(gm->pickupbox);
        EXPECT_FALSE(active(gm->OpenBox_));
        EXPECT_FALSE(active(gm->CloseBox_));
    }
}

TEST_F(Carry, MissingPiecesMakeNoTrouble) {
    load(1);
    // A box with no rigid body is not taken, though the hub marks it (its callers do).
    GameObject& loose = target("canPickUp", ahead());
    frame();
    gm->pickedddd();
    EXPECT_EQ(carry->heldObj.get(), nullptr);
    EXPECT_EQ(gm->CurrenPickBox.get(), &loose);
    EXPECT_TRUE(gm->pickupbox);
    // No box component: the box buttons stay as they are.
    gm->OpenBox_->setActive(false);
    gm->OPenBox();
    gm->PickUpBox_check();
    EXPECT_FALSE(active(gm->OpenBox_));
    away(loose);
    gm->pickupbox = false;

    // No hands to animate, no animator on the box: carrying and opening still work.
    world->destroy(carry->pickAnimations.get());
    frame();
    ASSERT_EQ(carry->pickAnimations.get(), nullptr);
    GameObject& b = box(4, ahead());
    pickWithKey(b);
    EXPECT_EQ(carry->heldObj.get(), &b);
    gm->OPenBox();
    EXPECT_TRUE(b.getComponent<ProductBoxManager_Cloth>()->boxopen);

    // The box in view goes before the tap: nothing is picked up.
    key(Key::E);
    gm->pickupbox = false;
    GameObject& other = box(4, ahead(1.2f));
    frame();
    ASSERT_EQ(gm->currentobject_picked.get(), &other);
    world->destroy(&other);
    frame();
    gm->pickedddd();
    EXPECT_FALSE(gm->pickupbox);
    EXPECT_EQ(carry->heldObj.get(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The box buttons

TEST_F(Carry, OpeningABoxOffersClosingItOnlyAfterTheTutorial) {
    for (int guide : {0, 1}) {
        SCOPED_TRACE(guide);
        load(guide);
        GameObject& b = box(4, ahead());
        b.addComponent<Animator>().controller = "box";
        pickWithKey(b);
        auto* contents = b.getComponent<ProductBoxManager_Cloth>();
        ASSERT_TRUE(active(gm->OpenBox_));
        gm->OPenBox();
        EXPECT_TRUE(contents->boxopen);
        EXPECT_FALSE(active(gm->OpenBox_));
        EXPECT_EQ(active(gm->CloseBox_), guide == 1);
        EXPECT_EQ(b.getComponent<Animator>()->lastState(0), "box OpenAnim");
        gm->PickUpBox_check();  // an open box picked up again offers closing
        EXPECT_TRUE(active(gm->CloseBox_));
        gm->CloseBox();
        EXPECT_FALSE(contents->boxopen);
        EXPECT_TRUE(active(gm->OpenBox_));
        EXPECT_FALSE(active(gm->CloseBox_));
        EXPECT_EQ(b.getComponent<Animator>()->lastState(0), "box OpenAnim close");
    }
}

}  // namespace
}  // namespace sg
