// The customers' animation clips: walking, standing, waiting at the counter, taking an item from
// a shelf, holding out the payment, and the disappointed head shake.

#include <cmath>

#include "platform/anim/Animator.h"
#include "scenes/CustomerFigures.h"

namespace sg {

namespace {

constexpr const char* kLegL = "Model/LegL";
constexpr const char* kLegR = "Model/LegR";
constexpr const char* kTorso = "Model/Torso";
constexpr const char* kHead = "Model/Torso/Head";
constexpr const char* kArmL = "Model/Torso/ArmL";
constexpr const char* kArmR = "Model/Torso/ArmR";
constexpr float kPi = 3.14159265f;

using Keys = std::vector<std::pair<float, Vec3>>;

AnimTrack track(const char* path, AnimTrack::Property p, Keys keys, bool relative = false) {
    AnimTrack t;
    t.path = path;
    t.property = p;
    t.keys = std::move(keys);
    t.relative = relative;
    return t;
}
AnimTrack turn(const char* path, Keys keys) {
    return track(path, AnimTrack::Property::Rotation, std::move(keys));
}
/// Holds a part at one angle for the whole clip (puts it back where a walk left it).
AnimTrack hold(const char* path, Vec3 euler = {}) {
    return turn(path, {{0.0f, euler}});
}

/// Both feet on the floor (ends the bob of a walk).
AnimTrack standStill() {
    return track("Model", AnimTrack::Property::Position, {{0.0f, Vec3{}}}, true);
}

/// A swing about x: `amplitude` degrees times sin of the phase, sampled `steps` times a cycle.
Keys swing(float amplitude, float period, float phase, int steps = 8) {
    Keys keys;
    for (int i = 0; i <= steps; ++i) {
        float t = period * static_cast<float>(i) / static_cast<float>(steps);
        float a = amplitude * std::sin(2.0f * kPi * t / period + phase);
        keys.push_back({t, Vec3{a, 0, 0}});
    }
    return keys;
}

AnimClip walkClip() {
    constexpr float kStride = 0.8f;
    AnimClip c;
    c.duration = kStride;
    c.loop = true;
    // Left leg forward with the right arm forward; a negative pitch swings a limb forward.
    c.tracks.push_back(turn(kLegL, swing(-26, kStride, 0)));
    c.tracks.push_back(turn(kLegR, swing(26, kStride, 0)));
    c.tracks.push_back(turn(kArmL, swing(20, kStride, 0)));
    c.tracks.push_back(turn(kArmR, swing(-20, kStride, 0)));
    c.tracks.push_back(hold(kTorso, {3, 0, 0}));
    // Up at each passing step.
    Keys bob;
    for (int i = 0; i <= 8; ++i) {
        float t = kStride * static_cast<float>(i) / 8.0f;
        bob.push_back({t, Vec3{0, 0.03f * std::fabs(std::sin(2.0f * kPi * t / kStride)), 0}});
    }
    c.tracks.push_back(track("Model", AnimTrack::Property::Position, bob, true));
    return c;
}

/// Standing: legs together, the arms hang and sway a little, the chest breathes.
AnimClip idleClip() {
    AnimClip c;
    c.duration = 3.0f;
    c.loop = true;
    c.tracks.push_back(hold(kLegL));
    c.tracks.push_back(hold(kLegR));
    c.tracks.push_back(turn(kArmL, {{0, {0, 0, 0}}, {1.5f, {-3, 0, -2}}, {3.0f, {0, 0, 0}}}));
    c.tracks.push_back(turn(kArmR, {{0, {0, 0, 0}}, {1.5f, {-3, 0, 2}}, {3.0f, {0, 0, 0}}}));
    c.tracks.push_back(track(kTorso, AnimTrack::Property::Scale,
                             {{0, {1, 1, 1}}, {1.5f, {1.02f, 1.015f, 1.03f}}, {3.0f, {1, 1, 1}}},
                             true));
    c.tracks.push_back(standStill());
    return c;
}

/// Waiting in front of the counter: weight from foot to foot, looking about.
AnimClip waitClip() {
    AnimClip c;
    c.duration = 4.0f;
    c.loop = true;
    c.tracks.push_back(hold(kLegL));
    c.tracks.push_back(hold(kLegR));
    c.tracks.push_back(hold(kArmL, {0, 0, -4}));
    c.tracks.push_back(hold(kArmR, {0, 0, 4}));
    c.tracks.push_back(hold(kTorso));
    c.tracks.push_back(turn(kHead, {{0, {0, 0, 0}},
                                    {1.0f, {4, -14, 0}},
                                    {2.0f, {0, 0, 0}},
                                    {3.0f, {-2, 12, 0}},
                                    {4.0f, {0, 0, 0}}}));
    c.tracks.push_back(track("Model", AnimTrack::Property::Position,
                             {{0, {0, 0, 0}},
                              {1.0f, {0.015f, 0, 0}},
                              {2.0f, {0, 0, 0}},
                              {3.0f, {-0.015f, 0, 0}},
                              {4.0f, {0, 0, 0}}},
                             true));
    return c;
}

/// The right arm reaches out to the shelf and comes back with the item; the body leans in.
AnimClip pickClip() {
    AnimClip c;
    c.duration = 1.3f;
    c.tracks.push_back(hold(kLegL));
    c.tracks.push_back(hold(kLegR));
    c.tracks.push_back(hold(kArmL));
    c.tracks.push_back(turn(
        kArmR, {{0, {0, 0, 0}}, {0.45f, {-95, 0, 6}}, {0.75f, {-100, 0, 6}}, {1.3f, {-8, 0, 0}}}));
    c.tracks.push_back(turn(kTorso, {{0, {0, 0, 0}}, {0.5f, {12, 0, 0}}, {1.3f, {0, 0, 0}}}));
    c.tracks.push_back(turn(kHead, {{0, {0, 0, 0}}, {0.5f, {-8, 0, 0}}, {1.3f, {0, 0, 0}}}));
    c.tracks.push_back(standStill());
    return c;
}

/// The right arm held out over the counter with the payment in the hand.
AnimClip payClip() {
    AnimClip c;
    c.duration = 0.5f;
    c.tracks.push_back(hold(kLegL));
    c.tracks.push_back(hold(kLegR));
    c.tracks.push_back(hold(kArmL, {0, 0, -4}));
    c.tracks.push_back(turn(kArmR, {{0, {0, 0, 0}}, {0.5f, {-72, 0, -6}}}));
    c.tracks.push_back(turn(kHead, {{0, {0, 0, 0}}, {0.5f, {10, 0, 0}}}));
    c.tracks.push_back(standStill());
    return c;
}

/// Nothing left to buy: a shake of the head, then the head drops and the shoulders slump.
AnimClip disappointedClip() {
    AnimClip c;
    c.duration = 2.0f;
    c.tracks.push_back(turn(kHead, {{0, {0, 0, 0}},
                                    {0.2f, {0, -28, 0}},
                                    {0.45f, {0, 28, 0}},
                                    {0.7f, {0, -28, 0}},
                                    {0.95f, {0, 28, 0}},
                                    {1.2f, {0, 0, 0}},
                                    {1.6f, {22, 0, 0}},
                                    {2.0f, {22, 0, 0}}}));
    c.tracks.push_back(turn(kTorso, {{0, {0, 0, 0}}, {1.2f, {0, 0, 0}}, {1.7f, {10, 0, 0}}}));
    return c;
}

}  // namespace

void registerCustomerClips() {
    AnimationLibrary::define(kCustomerController, "Walk", walkClip());
    AnimationLibrary::define(kCustomerController, "Idle", idleClip());
    AnimationLibrary::define(kCustomerController, "Idle 1", waitClip());
    AnimationLibrary::define(kCustomerController, "Given cash", payClip());
    AnimationLibrary::define(kCustomerController, "Dispointment", disappointedClip());
    AnimationLibrary::define(kCustomerController, kPickState, pickClip());
}

}  // namespace sg
