#pragma once
// World text is drawn over the scene as part of the HUD, without the scene's depth: without a
// check a board's text shows through the wall in front of it (the store's posters and shelf
// signs seen from the street). The frame's large solid boxes (walls, shelves, counters) are
// taken as occluders, and a text whose middle one of them hides from the eye is left out.

#include <vector>

#include "platform/math/Math.h"

namespace sg {

struct FrameScene;

class TextOccluders {
public:
    /// Boxes with an edge of at least this many metres hide text; smaller parts do not.
    static constexpr float kLargeMetres = 0.6f;

    /// Takes the opaque boxes of the frame that are large enough to hide text.
    void collect(const FrameScene& scene);
    /// True when one of them lies between `eye` and `point` (a text standing just in front of
    /// its own board is not hidden by it).
    bool hides(Vec3 eye, Vec3 point) const;

private:
    std::vector<Mat4> m_toLocal;  ///< world to each box's unit cube
};

}  // namespace sg
