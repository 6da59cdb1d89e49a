#pragma once
// An object's world position, remembered with the local transforms it was composed from: asked
// again about the same object, it composes the position again only when the object or one of
// its parents has another parent or another local position, rotation or scale (compared bit for
// bit), so the answer is always exactly GameObject::position(). A walker asks this of the
// waypoint it heads for every frame; waypoints stand still.
//
// Objects are remembered by address only to compare them, never to reach them.

#include <cstdint>

#include "platform/math/Math.h"

namespace sg {

class GameObject;

class WorldPositionMemo {
public:
    WorldPositionMemo() = default;
    /// A copy starts empty (its objects are others').
    WorldPositionMemo(const WorldPositionMemo&) {}
    WorldPositionMemo& operator=(const WorldPositionMemo& other) {
        if (this != &other) m_levels = 0;
        return *this;
    }

    Vec3 positionOf(const GameObject& object);

private:
    /// Chains deeper than this are composed every time.
    static constexpr int kLevels = 6;
    struct Level {
        const GameObject* object = nullptr;  ///< compared only
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    bool matches(const GameObject& object) const;

    Level m_chain[kLevels];
    int m_levels = 0;  ///< 0: nothing remembered
    Vec3 m_position;
};

}  // namespace sg
