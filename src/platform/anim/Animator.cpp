/*
 * Plays keyframed clips on an object and its children, several layers at a time. A clip is
 * registered under a controller and state name; Play looks it up and fixes each track's target and
 * rest pose, then update moves the layer's clock and apply writes the sampled values. Layers keep
 * pointers into the clip library, so a clip has to be defined before the Play that names it.
 * Layers are applied in rising order, so where two drive the same property of one object the
 * higher layer wins.
 */
#include "platform/anim/Animator.h"

#include <cmath>
#include <map>

#include "platform/object/GameObject.h"
#include "platform/object/World.h"

namespace sg {

namespace {

using StateClips = std::map<std::string, AnimClip, std::less<>>;

// Created on first call, so clips may be defined during static initialisation of other units. Map
// nodes do not move, so pointers returned by find outlive later additions.
std::map<std::string, StateClips, std::less<>>& library() {
    static std::map<std::string, StateClips, std::less<>> clips;
    return clips;
}

const std::string kNoState;
/// Layers an animator can have; a state played on any other is ignored.
constexpr int32_t kMaxLayers = 8;

AnimClip twoKeyClip(const std::string& path, AnimTrack::Property property, Vec3 from, Vec3 to,
                    float seconds) {
    AnimClip clip;
    clip.duration = seconds;
    AnimTrack track;
    track.path = path;
    track.property = property;
    track.keys = {{0.0f, from}, {seconds, to}};
    clip.tracks.push_back(std::move(track));
    return clip;
}

/// The track's value at time t: linear between keys, held before the first and after the last.
Vec3 sample(const AnimTrack& track, float t) {
    const auto& keys = track.keys;
    // Needs at least one key, in rising time order; apply skips tracks without keys.
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t < keys[i].first) {
            const auto& [t0, v0] = keys[i - 1];
            const auto& [t1, v1] = keys[i];
            float span = t1 - t0;
            // Earlier keys were already passed, so t0 <= t < t1. Keys at 0 and 0.5 s sampled at
            // 0.125 s give the fraction 0.25.
            return span > 0.0f ? lerp(v0, v1, (t - t0) / span) : v1;
        }
    }
    return keys.back().second;
}

}  // namespace

void AnimationLibrary::define(const std::string& controller, const std::string& state,
                              AnimClip clip) {
    // Redefining a state assigns into the same node, so a layer playing it carries on with the new
    // tracks.
    library()[controller][state] = std::move(clip);
}

const AnimClip* AnimationLibrary::find(const std::string& controller, const std::string& state) {
    auto& lib = library();
    auto c = lib.find(controller);
    if (c == lib.end()) return nullptr;
    auto s = c->second.find(state);
    return s == c->second.end() ? nullptr : &s->second;
}

AnimClip hingeClip(const std::string& path, Vec3 axis, float fromDeg, float toDeg, float seconds) {
    // The scaled axis serves directly as Euler angles: axis (0, 1, 0) from 0 to 90 gives keys (0,
    // 0, 0) and (0, 90, 0).
    return twoKeyClip(path, AnimTrack::Property::Rotation, axis * fromDeg, axis * toDeg, seconds);
}

AnimClip scaleClip(const std::string& path, Vec3 from, Vec3 to, float seconds) {
    return twoKeyClip(path, AnimTrack::Property::Scale, from, to, seconds);
}

AnimClip moveClip(const std::string& path, Vec3 from, Vec3 to, float seconds) {
    return twoKeyClip(path, AnimTrack::Property::Position, from, to, seconds);
}

AnimClip dipClip(const std::string& path, Vec3 offset, float seconds) {
    AnimClip clip =
        twoKeyClip(path, AnimTrack::Property::Position, Vec3::zero(), Vec3::zero(), seconds);
    AnimTrack& track = clip.tracks.front();
    track.relative = true;
    // The middle key goes between the two zero keys. For 1 s the offset is 0 at 0 s, full at 0.5 s
    // and 0 again at 1 s.
    track.keys.insert(track.keys.begin() + 1, {seconds * 0.5f, offset});
    return clip;
}

void Animator::describe(ClassBuilder<Animator>& b) {
    b.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .field("lastState0", &Animator::m_lastBase)
        .method("Play", &Animator::playState);
}

void Animator::Play(const std::string& state, int32_t layer) {
    if (layer < 0 || layer >= kMaxLayers) return;
    if (static_cast<size_t>(layer) >= m_layers.size())
        m_layers.resize(static_cast<size_t>(layer) + 1);
    LayerState& l = m_layers[static_cast<size_t>(layer)];
    // Recorded before the lookup, so lastState reports the name even when no clip is found.
    l.state = state;
    if (layer == 0) m_lastBase = state;
    l.clip = AnimationLibrary::find(controller, state);
    l.time = 0.0f;
    // Stopped and emptied first, so that the early return below leaves the layer idle.
    l.running = false;
    l.targets.clear();
    GameObject* self = gameObject();
    if (!l.clip || !self) return;
    // A missing target still gets an empty pose, because apply pairs tracks and targets by index.
    for (const AnimTrack& track : l.clip->tracks) {
        GameObject* target = track.path.empty() ? self : self->find(track.path);
        if (target && !target->isDestroyed())
            l.targets.push_back(restPose(*target));
        else
            l.targets.push_back({});
    }
    l.running = true;
}

const std::string& Animator::lastState(int32_t layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= m_layers.size()) return kNoState;
    return m_layers[static_cast<size_t>(layer)].state;
}

bool Animator::isPlaying(int32_t layer) const {
    return layer >= 0 && static_cast<size_t>(layer) < m_layers.size() &&
           m_layers[static_cast<size_t>(layer)].running;
}

// The rest is captured once per object and reused, so replaying a relative clip halfway through
// does not build on the displaced pose. The reference points into m_rest and lasts only until the
// next new object is added; Play copies it at once.
const Animator::Pose& Animator::restPose(GameObject& target) {
    for (const Pose& p : m_rest)
        if (p.target.get() == &target) return p;
    m_rest.push_back({Ref<GameObject>(&target), target.localPosition(), target.localRotation(),
                      target.localScale()});
    return m_rest.back();
}

void Animator::update() {
    const float dt = Time::deltaTime() * speed;
    for (LayerState& l : m_layers) {
        if (!l.running || !l.clip) continue;
        l.time += dt;
        const float duration = l.clip->duration;
        if (l.clip->loop && duration > 0.0f) {
            // fmod keeps the sign of the time, so a negative speed needs the correction below:
            // with duration 2, a time of -0.5 becomes 1.5. A looping clip of zero duration takes
            // the other branch and ends at its first update.
            l.time = std::fmod(l.time, duration);
            if (l.time < 0.0f) l.time += duration;
        } else if (l.time >= duration) {
            l.time = duration;
            l.running = false;  // the last pose is applied below and then held
        }
        apply(l);
    }
}

void Animator::apply(LayerState& l) {
    const auto& tracks = l.clip->tracks;
    // The clip may have been redefined with another number of tracks since Play filled the
    // targets.
    const size_t n = std::min(tracks.size(), l.targets.size());
    // The targets are parts of the animated object: whether they are going goes through it.
    const GameObject* self = gameObject();
    const bool selfGone = self && self->isDestroyed();
    for (size_t i = 0; i < n; ++i) {
        const AnimTrack& track = tracks[i];
        const Pose& rest = l.targets[i];
        GameObject* o = rest.target.get();
        if (!o || track.keys.empty()) continue;
        if (self ? o->isDestroyed(*self, selfGone) : o->isDestroyed()) continue;
        Vec3 v = sample(track, l.time);
        switch (track.property) {
            case AnimTrack::Property::Position:
                // Relative values start from the stored rest, not the current pose: rest height 2
                // with a key of 0.5 gives 2.5 on each frame.
                o->setLocalPosition(track.relative ? rest.position + v : v);
                break;
            case AnimTrack::Property::Rotation: {
                Quat q = Quat::euler(v.x, v.y, v.z);
                o->setLocalRotation(track.relative ? rest.rotation * q : q);
                break;
            }
            case AnimTrack::Property::Scale:
                o->setLocalScale(track.relative ? rest.scale.mul(v) : v);
                break;
        }
    }
}

}  // namespace sg
