// Animation states: what each layer last played, clips moving the named children over time,
// restarts, states without a clip, children that are gone, and the game's shared clips.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/object/World.h"
#include "scenes/CommonClips.h"

namespace sg {
namespace {

// One frame at 60 per second, so 15 frames are a quarter of a second.
constexpr float kDt = 1.0f / 60.0f;
constexpr const char* kDoor = "test-door";

bool nearlySame(Quat a, Quat b) {
    // The dot product is taken without its sign because q and -q are the same rotation. For unit
    // quaternions this limit allows about 0.16 degrees of difference.
    return std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) > 1.0f - 1e-6f;
}

/// How far the object's local rotation turns +z about x, in degrees.
float pitchOf(const GameObject& o) {
    // Turning +z by an angle about x gives y = -sin and z = cos, so the minus sign below returns
    // the angle as the clip states it: a hinge at -90 reads as -90.
    Vec3 f = o.localRotation().rotate(Vec3::forward());
    return -std::atan2(f.y, f.z) * kRad2Deg;
}

class Animation : public ::testing::Test {
protected:
    void SetUp() override {
        // The door swings from 0 to -90 degrees in half a second; the expected angles in the tests
        // follow from these numbers.
        AnimationLibrary::define(kDoor, "Open", hingeClip("Door", Vec3::right(), 0, -90, 0.5f));
        AnimationLibrary::define(kDoor, "Grow", scaleClip("", Vec3::one(), {2, 2, 2}, 0.2f));
        AnimClip spin = hingeClip("Door", Vec3::right(), 0, 80, 1.0f);
        spin.loop = true;
        AnimationLibrary::define(kDoor, "Spin", spin);
        world.registerScene("anim", [](Scene&) {});
        world.loadScene("anim");
        root = &world.createObject("Cupboard");
        door = &root->createChild("Door");
        other = &root->createChild("Other");
        // A rotation other than identity, so a clip that wrote to this child or reset it would be
        // noticed.
        other->setLocalRotation(Quat::axisAngle(Vec3::up(), 30));
        anim = &root->addComponent<Animator>();
        anim->controller = kDoor;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(kDt);
    }
    void run(float seconds) {
        // The small margin absorbs rounding in the summed time. Without it, run(0.5f) could take a
        // 31st frame when 30 steps add up to slightly less than 0.5.
        for (float t = 0; t < seconds - 1e-4f; t += kDt) world.tick(kDt);
    }

    World world;
    GameObject* root = nullptr;
    GameObject* door = nullptr;
    GameObject* other = nullptr;
    Animator* anim = nullptr;
};

TEST_F(Animation, EachLayerRemembersTheStateItLastPlayed) {
    anim->Play("Open");
    anim->Play("Grow", 1);
    EXPECT_EQ(anim->lastState(0), "Open");
    EXPECT_EQ(anim->lastState(1), "Grow");
    EXPECT_EQ(anim->lastState(2), "");
    EXPECT_EQ(anim->lastState(-1), "");
    anim->Play("Open", -1);
    anim->Play("Open", 1000000);  // no such layer: ignored
    EXPECT_EQ(anim->lastState(1000000), "");

    // Scenarios read the base layer's state through the class description.
    const FieldDesc* f = Animator::staticClass().field("lastState0");
    // The description gives the field's address within this animator, so the string read below is
    // the live one and follows the next Play.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(*static_cast<std::string*>(f->address(*anim)), "Open");
    // Only a state name is passed, so the call goes to the base layer and layer 1 keeps "Grow".
    ASSERT_TRUE(anim->callMethod("Play", std::vector<std::string>{"box OpenAnim close"}));
    EXPECT_EQ(*static_cast<std::string*>(f->address(*anim)), "box OpenAnim close");
    EXPECT_EQ(anim->lastState(1), "Grow");
}

TEST_F(Animation, AHingeTurnsOverItsDurationAndStaysOpen) {
    struct Case {
        float speed;
        float pitchAfterQuarterSecond;
    };
    // After 15 frames, 0.25 s have passed of a 0.5 s clip: half of it at speed 1 (-45), a quarter
    // at 0.5 (-22.5) and all of it at 2 (-90).
    for (Case c : {Case{1.0f, -45.0f}, Case{0.5f, -22.5f}, Case{2.0f, -90.0f}}) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        door->setLocalRotation(Quat::identity());
        anim->speed = c.speed;
        anim->Play("Open");
        frames(15);
        EXPECT_NEAR(pitchOf(*door), c.pitchAfterQuarterSecond, 0.01f);
        // The slowest case needs a full second; 15 + 60 frames are 1.25 s, so all three have
        // finished.
        frames(60);
        EXPECT_NEAR(pitchOf(*door), -90.0f, 0.01f);
        EXPECT_FALSE(anim->isPlaying());
        frames(60);
        EXPECT_NEAR(pitchOf(*door), -90.0f, 0.01f);
    }
}

TEST_F(Animation, PlayingAgainStartsFromTheBeginning) {
    anim->Play("Open");
    run(0.6f);
    anim->Play("Open");
    world.tick(kDt);
    // One frame into the clip is 90 / 60 / 0.5 = 3 degrees. A clip that had not restarted would
    // still show -90.
    EXPECT_NEAR(pitchOf(*door), -90.0f * kDt / 0.5f, 0.5f);
    run(0.5f);
    EXPECT_NEAR(pitchOf(*door), -90.0f, 0.01f);
}

TEST_F(Animation, ALoopingClipWrapsAround) {
    anim->Play("Spin");
    run(1.25f);
    // 1.25 s into a one-second loop is a quarter of the second round, and a quarter of 80 is 20.
    // One frame moves the door 1.33 degrees, which the tolerance covers.
    EXPECT_NEAR(pitchOf(*door), 20.0f, 1.5f);
    EXPECT_TRUE(anim->isPlaying());
}

TEST_F(Animation, AStateWithoutAClipIsRememberedAndMovesNothing) {
    anim->Play("Open");
    run(0.1f);
    // About -18 degrees, a fifth of the way, so both finishing the clip and jumping back to rest
    // would show.
    float before = pitchOf(*door);
    anim->Play("Armature|floded");
    run(0.5f);
    EXPECT_EQ(anim->lastState(), "Armature|floded");
    EXPECT_FLOAT_EQ(pitchOf(*door), before) << "the running clip stops where it was";
    EXPECT_FALSE(anim->isPlaying());

    anim->controller = "no such controller";
    // "Open" is defined, but under another controller, so the name alone does not find a clip.
    anim->Play("Open");
    run(0.5f);
    EXPECT_FLOAT_EQ(pitchOf(*door), before);
}

TEST_F(Animation, AClipMovesOnlyTheObjectItNames) {
    anim->Play("Open");
    run(0.6f);
    EXPECT_TRUE(nearlySame(root->localRotation(), Quat::identity()));
    EXPECT_TRUE(nearlySame(other->localRotation(), Quat::axisAngle(Vec3::up(), 30)));
    EXPECT_EQ(door->localScale(), Vec3::one());

    anim->Play("Grow", 1);  // the empty path is the animator's own object
    run(0.3f);
    EXPECT_EQ(root->localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(door->localScale(), Vec3::one());
}

TEST_F(Animation, AChildThatIsGoneIsSkipped) {
    anim->Play("Open");
    run(0.1f);
    world.destroy(door);
    run(0.6f);  // destroyed during the clip: nothing to move, nothing breaks
    EXPECT_EQ(anim->lastState(), "Open");
    anim->Play("Open");  // played while the child is missing
    run(0.6f);
    // A new object with the old name. The clip's target is looked up when Play is called, so the
    // clip already played leaves this child alone.
    GameObject& again = root->createChild("Door");
    run(0.6f);
    EXPECT_TRUE(nearlySame(again.localRotation(), Quat::identity()))
        << "found again only when played again";
    anim->Play("Open");
    run(0.6f);
    EXPECT_NEAR(pitchOf(again), -90.0f, 0.01f);
}

TEST_F(Animation, ACopyStartsAtRestAndMovesItsOwnChildren) {
    anim->Play("Open");
    run(0.1f);
    GameObject* copy = world.instantiate(*root);
    auto* copied = copy->getComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    // The copy takes over the controller but not the state, so it can play the same clips without
    // having played one.
    EXPECT_EQ(copied->lastState(), "");
    EXPECT_EQ(copied->controller, kDoor);
    run(0.6f);
    GameObject* copyDoor = copy->find("Door");
    float copyPitch = pitchOf(*copyDoor);
    // The copy was made with the door at about -18 degrees and should stay there, while the
    // original goes on to -90.
    EXPECT_GT(copyPitch, -90.0f + 1.0f) << "a copy does not go on with the original's clip";
    EXPECT_NEAR(pitchOf(*door), -90.0f, 0.01f);
    copied->Play("Grow", 1);
    run(0.3f);
    EXPECT_EQ(copy->localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(root->localScale(), Vec3::one());
}

TEST_F(Animation, TheDustbinLidOpensAndCloses) {
    registerCommonClips();
    GameObject& bin = world.createObject("Dustbin");
    GameObject& lid = bin.createChild("Lid");
    auto& a = bin.addComponent<Animator>();
    a.controller = kDustbinController;
    a.Play("BinAnimOpen");
    run(0.5f);
    EXPECT_NEAR(pitchOf(lid), -70.0f, 0.01f);
    a.Play("BinAnimClose");
    run(0.5f);
    EXPECT_NEAR(pitchOf(lid), 0.0f, 0.01f);
}

TEST_F(Animation, TheHandsDipAndComeBackToWhereTheyRest) {
    registerCommonClips();
    GameObject& rig = world.createObject("Player");
    GameObject& hands = rig.createChild("Hands");
    // Away from the origin, so a clip that set absolute positions would not bring the hands back
    // here.
    const Vec3 rest{0.3f, -0.4f, 0.6f};
    hands.setLocalPosition(rest);
    auto& a = rig.addComponent<Animator>();
    a.controller = kHandsController;

    a.Play("PickUpAnimation");
    run(0.15f);
    EXPECT_LT(hands.localPosition().y, rest.y - 0.05f);
    // Picked up again while still low: the hands still end where they rest, not lower.
    a.Play("PickUpAnimation");
    run(0.5f);
    // The limit is tight because a dip measured from the already lowered hands would end well
    // below the rest position.
    EXPECT_NEAR(distance(hands.localPosition(), rest), 0.0f, 1e-5f);
    EXPECT_EQ(a.lastState(), "PickUpAnimation");
}

}  // namespace
}  // namespace sg
