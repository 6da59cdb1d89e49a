/*
 * Reuses the stored position while the recorded parent chain still matches the object's; otherwise
 * it asks the object again and records the chain from it up to its root.
 */
#include "platform/object/WorldPositionMemo.h"

#include <cstring>

#include "platform/object/GameObject.h"

namespace sg {

namespace {

template <class T>
bool sameBits(const T& a, const T& b) {
    // Unlike ==, comparing bytes tells 0.0 from -0.0 and lets an unchanged NaN match itself.
    return std::memcmp(&a, &b, sizeof(T)) == 0;  // NOLINT(bugprone-suspicious-memory-comparison)
}

}  // namespace

bool WorldPositionMemo::matches(const GameObject& object) const {
    int level = 0;
    for (const GameObject* o = &object; o; o = o->parent(), ++level) {
        if (level == m_levels) return false;
        const Level& l = m_chain[level];
        if (l.object != o || !sameBits(l.position, o->localPosition()) ||
            !sameBits(l.rotation, o->localRotation()) || !sameBits(l.scale, o->localScale()))
            return false;
    }
    // Catches a chain that got shorter: two levels recorded but the object now a root ends the
    // walk at 1.
    return level == m_levels;
}

Vec3 WorldPositionMemo::positionOf(const GameObject& object) {
    if (m_levels > 0 && matches(object)) return m_position;
    m_position = object.position();
    // Cleared first so that the early return for a seventh level leaves nothing remembered.
    m_levels = 0;
    int level = 0;
    for (const GameObject* o = &object; o; o = o->parent(), ++level) {
        if (level == kLevels) return m_position;  // too deep to remember
        m_chain[level] = {o, o->localPosition(), o->localRotation(), o->localScale()};
    }
    m_levels = level;
    return m_position;
}

}  // namespace sg
