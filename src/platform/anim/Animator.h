#pragma once
// Animation states played by name on layers. Each animator names a controller: a set of
// procedural clips registered in code (AnimationLibrary) that move, turn or scale the
// animator's object and its children over time. Playing a state starts its clip from the
// beginning; the last state played on each layer is remembered (scenarios check it).

#include <string>
#include <vector>

#include "platform/object/Component.h"

namespace sg {

/// One animated property of one object of the animated tree.
struct AnimTrack {
    enum class Property : int32_t { Position, Rotation, Scale };
    std::string path;  ///< child path from the animator's object ("" for the object itself)
    Property property = Property::Rotation;
    /// Keys: time in seconds and the value (Rotation: Euler angles in degrees, x, y, z).
    std::vector<std::pair<float, Vec3>> keys;
    /// Values are offsets from the pose the object had when this animator first moved it
    /// (position added, rotation turned on top, scale multiplied) instead of the pose itself.
    bool relative = false;
};

struct AnimClip {
    float duration = 0.5f;
    bool loop = false;
    std::vector<AnimTrack> tracks;
};

/// The clips of every controller, by controller and state name.
class AnimationLibrary {
public:
    /// Adds or replaces the clip of a state.
    static void define(const std::string& controller, const std::string& state, AnimClip clip);
    static const AnimClip* find(const std::string& controller, const std::string& state);
};

// Clip builders for the usual moves: one track from `from` to `to` over `seconds`.
/// A turn about `axis` (x, y or z) between two angles in degrees, as for a lid or a flap.
AnimClip hingeClip(const std::string& path, Vec3 axis, float fromDeg, float toDeg, float seconds);
AnimClip scaleClip(const std::string& path, Vec3 from, Vec3 to, float seconds);
AnimClip moveClip(const std::string& path, Vec3 from, Vec3 to, float seconds);
/// Moves by `offset` from where the object rests and back again.
AnimClip dipClip(const std::string& path, Vec3 offset, float seconds);

class Animator : public Behaviour<Animator> {
public:
    SG_COMPONENT(Animator);
    static void describe(ClassBuilder<Animator>& b);

    Animator() = default;
    /// A copy starts at rest: it plays nothing and has moved nothing yet.
    Animator(const Animator& o) : Behaviour(o), controller(o.controller), speed(o.speed) {}

    std::string controller;  ///< which clip set this animator plays
    float speed = 1.0f;

    /// Plays `state` on `layer` (0 to 7) from its start. A state with no clip is remembered all
    /// the same (it changes nothing visible, and stops what the layer played).
    void Play(const std::string& state, int32_t layer = 0);
    /// The last state played on the layer ("" when none).
    const std::string& lastState(int32_t layer = 0) const;
    /// Whether a clip is still moving on the layer.
    bool isPlaying(int32_t layer = 0) const;
    /// Play on the base layer, for operations called by name.
    void playState(const std::string& state) { Play(state, 0); }

    void update() override;

private:
    struct Pose {
        Ref<GameObject> target;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    struct LayerState {
        std::string state;
        const AnimClip* clip = nullptr;
        float time = 0.0f;
        bool running = false;
        std::vector<Pose> targets;  ///< per track of the clip: its object and that object's rest
    };
    const Pose& restPose(GameObject& target);
    void apply(LayerState& layer);

    std::vector<LayerState> m_layers;
    std::vector<Pose> m_rest;  ///< every object this animator moved, as it was before
    std::string m_lastBase;    ///< state of layer 0, kept as a field for scenarios and dumps
};

}  // namespace sg
