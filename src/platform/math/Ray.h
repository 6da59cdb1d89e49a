#pragma once
#include "platform/math/Math.h"

namespace sg {

struct Ray {
    Vec3 origin;
    Vec3 direction;  ///< unit length
    Vec3 at(float t) const { return origin + direction * t; }
};

/// A rectangle on screen in pixels, y down.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

}  // namespace sg
