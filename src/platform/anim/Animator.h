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
};

struct AnimClip {
    float duration = 0.5f;
    bool loop = false;
    std::vector<AnimTrack> tracks;
};

/// The clips of every controller, by controller and state name.
class AnimationLibrary {
public:
    static void define(const std::string& controller, const std::string& state, AnimClip clip);
    static const AnimClip* find(const std::string& controller, const std::string& state);
};

class Animator : public Behaviour<Animator> {
public:
    SG_COMPONENT(Animator);
    static void describe(ClassBuilder<Animator>& b);

    std::string controller;  ///< which clip set this animator plays
    float speed = 1.0f;

    /// Plays `state` on `layer` from its start. A state with no clip is remembered all the same
    /// (it changes nothing visible).
    void Play(const std::string& state, int32_t layer = 0);
    /// The last state played on the layer ("" when none).
    const std::string& lastState(int32_t layer = 0) const;

    void update() override;

private:
    struct LayerState {
        std::string state;
        const AnimClip* clip = nullptr;
        float time = 0.0f;
        bool running = false;
    };
    std::vector<LayerState> m_layers;
    std::string m_lastBase;  ///< state of layer 0, kept as a field for scenarios and dumps
};

}  // namespace sg
