#include "platform/render/TextOcclusion.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FrameScene.h"
#include "platform/scene/Renderables.h"

namespace sg {

namespace {

float axisLength(const Mat4& m, int c) {
    return std::sqrt(m.at(0, c) * m.at(0, c) + m.at(1, c) * m.at(1, c) + m.at(2, c) * m.at(2, c));
}

}  // namespace

void TextOccluders::collect(const FrameScene& scene) {
    m_toLocal.clear();
    for (const FrameScene::MeshItem& item : scene.meshes) {
        if (item.shape != static_cast<int>(MeshShape::Box) || item.color.a < 0.999f) continue;
        const float longest = std::max(
            {axisLength(item.model, 0), axisLength(item.model, 1), axisLength(item.model, 2)});
        if (longest < kLargeMetres) continue;
        m_toLocal.push_back(item.model.inverse());
    }
}

bool TextOccluders::hides(Vec3 eye, Vec3 point) const {
    // The segment stops a little short of the text, so that the board it stands on (a few
    // centimetres behind it) does not count.
    const Vec3 d = point - eye;
    const float length = d.length();
    if (length < 1e-4f) return false;
    const float end = std::max(0.0f, 1.0f - 0.03f / length);
    for (const Mat4& inv : m_toLocal) {
        const Vec3 a = inv.transformPoint(eye), b = inv.transformPoint(point);
        const Vec3 dir = b - a;
        // Slabs of the unit cube [-0.5, 0.5]^3 along the segment a + t (b - a), t in [0, end].
        float t0 = 0.0f, t1 = end;
        const float from[3] = {a.x, a.y, a.z}, step[3] = {dir.x, dir.y, dir.z};
        bool miss = false;
        for (int i = 0; i < 3 && !miss; ++i) {
            if (std::fabs(step[i]) < 1e-9f) {
                miss = from[i] < -0.5f || from[i] > 0.5f;
                continue;
            }
            float ta = (-0.5f - from[i]) / step[i], tb = (0.5f - from[i]) / step[i];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            miss = t0 > t1;
        }
        if (!miss) return true;
    }
    return false;
}

}  // namespace sg
