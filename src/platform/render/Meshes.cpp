/*
 * Builds primitive shapes that fill the unit cube, as vertex lists with 16-bit indices. build()
 * chooses a builder by shape and detail level: revolve() turns a profile about the y axis for the
 * round solids, disc() adds the cylinder's ends, flat() makes the two squares and gridBox() the
 * box. Builders that end with orientOutward() may emit triangles in either winding, since it
 * corrects them from the vertex normals; gridBox() has to wind its own correctly.
 */
#include "platform/render/Meshes.h"

#include <algorithm>
#include <cmath>

namespace sg::meshes {

namespace {

void addTriangle(MeshData& m, uint16_t a, uint16_t b, uint16_t c) {
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
}

/// Makes every triangle wind counter-clockwise around its vertices' normal and drops slivers
/// (the collapsed triangles at the poles of revolved shapes).
void orientOutward(MeshData& m) {
    std::vector<uint16_t> kept;
    kept.reserve(m.indices.size());
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        uint16_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        const MeshVertex &va = m.vertices[a], &vb = m.vertices[b], &vc = m.vertices[c];
        // The cross product's length is twice the triangle's area, which the sliver test uses. Its
        // sign against the summed vertex normals tells the winding, and swapping b and c reverses
        // that.
        Vec3 n = cross(vb.position - va.position, vc.position - va.position);
        if (n.length() < 1e-6f) continue;  // slivers: collapsed poles, empty tube
        if (dot(n, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
        kept.push_back(a);
        kept.push_back(b);
        kept.push_back(c);
    }
    m.indices = std::move(kept);
}

/// Outline direction = the normalised sum of the normals of all vertices at the same position.
void smoothOutlineDirections(MeshData& m) {
    // Squared, so positions within 1e-4 count as the same; the computed sine of 2 pi is not
    // exactly 0. Each vertex is compared with the whole list, itself included: the 32-sided
    // cylinder has 134, so about 18,000 pairs.
    const float eps2 = 1e-8f;
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        Vec3 sum;
        for (const MeshVertex& o : m.vertices) {
            Vec3 d = o.position - m.vertices[i].position;
            if (dot(d, d) < eps2) sum += o.normal;
        }
        m.vertices[i].outline = sum.normalized();
    }
}

struct ProfilePoint {
    float radius, y;
    float normalRadial, normalY;
};

/// Revolves a profile (listed bottom to top) about the y axis.
void revolve(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    auto base = static_cast<uint16_t>(m.vertices.size());
    // The last column repeats the first at angle 2 pi, so the index arithmetic needs no
    // wrap-around.
    const int cols = segments + 1;
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s <= segments; ++s) {
            float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(phi), sn = std::sin(phi);
            Vec3 pos{p.radius * c, p.y, p.radius * sn};
            Vec3 n = Vec3{p.normalRadial * c, p.normalY, p.normalRadial * sn}.normalized();
            m.vertices.push_back({pos, n, n});
        }
    }
    for (size_t r = 0; r + 1 < profile.size(); ++r) {
        for (int s = 0; s < segments; ++s) {
            // With 32 segments a row has 33 vertices, so ring 1, column 2 gives i0 = base + 35,
            // and i1 to i3 are base + 36, 68 and 69.
            auto i0 = static_cast<uint16_t>(base + r * static_cast<size_t>(cols) +
                                            static_cast<size_t>(s));
            auto i1 = static_cast<uint16_t>(i0 + 1);
            auto i2 = static_cast<uint16_t>(i0 + cols);
            auto i3 = static_cast<uint16_t>(i2 + 1);
            addTriangle(m, i0, i2, i1);
            addTriangle(m, i1, i2, i3);
        }
    }
}

/// A flat disc at height y facing up (+1) or down (-1).
void disc(MeshData& m, float y, float facing, int segments) {
    auto center = static_cast<uint16_t>(m.vertices.size());
    Vec3 n{0, facing, 0};
    m.vertices.push_back({{0, y, 0}, n, n});
    for (int s = 0; s <= segments; ++s) {
        float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({{0.5f * std::cos(phi), y, 0.5f * std::sin(phi)}, n, n});
    }
    for (int s = 0; s < segments; ++s)
        addTriangle(m, center, static_cast<uint16_t>(center + 1 + s),
                    static_cast<uint16_t>(center + 2 + s));
}

MeshData flat(Vec3 u, Vec3 v, Vec3 n) {
    MeshData m;
    m.twoSided = true;
    const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
    // su and sv walk round the four corners. The outline direction is the corner's own, so the
    // outline widens the shape within its plane instead of lifting it along n.
    for (int i = 0; i < 4; ++i) {
        Vec3 p = u * (0.5f * su[i]) + v * (0.5f * sv[i]);
        m.vertices.push_back({p, n, p.normalized()});
    }
    addTriangle(m, 0, 1, 2);
    addTriangle(m, 0, 2, 3);
    // For plane() u x v points down, against its normal, so both triangles are turned here; those
    // of quad() already agree.
    orientOutward(m);
    return m;
}

}  // namespace

MeshData gridBox(int nx, int ny, int nz) {
    // Zero or negative counts become 1. The upper limit keeps indices within 16 bits: 6 faces of
    // 25 x 25 points are 3,750 vertices.
    nx = std::clamp(nx, 1, kMaxGridCells);
    ny = std::clamp(ny, 1, kMaxGridCells);
    nz = std::clamp(nz, 1, kMaxGridCells);
    MeshData m;
    struct Face {
        Vec3 n, u, v;
        int cu, cv;
    };
    // As box(): u x v is the outward normal, so the cells wind the same way.
    const Face faces[6] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, ny, nz}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, nz, ny},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, nz, nx}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, nx, nz},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, nx, ny}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, ny, nx},
    };
    for (const Face& f : faces) {
        const auto base = static_cast<uint16_t>(m.vertices.size());
        for (int j = 0; j <= f.cv; ++j) {
            for (int i = 0; i <= f.cu; ++i) {
                const float a = 2.0f * static_cast<float>(i) / static_cast<float>(f.cu) - 1.0f;
                const float b = 2.0f * static_cast<float>(j) / static_cast<float>(f.cv) - 1.0f;
                Vec3 p = (f.n + f.u * a + f.v * b) * 0.5f;
                // The outline pushes every point of a face out like the nearest corner, so the
                // pushed-out hull is the plain box's.
                Vec3 corner =
                    (f.n + f.u * (a < 0 ? -1.0f : 1.0f) + f.v * (b < 0 ? -1.0f : 1.0f)) * 0.5f;
                m.vertices.push_back({p, f.n, corner.normalized()});
            }
        }
        const int row = f.cu + 1;
        for (int j = 0; j < f.cv; ++j) {
            for (int i = 0; i < f.cu; ++i) {
                // The cell's corners in order round it. With cu = 2 a row has 3 points, so j = 1,
                // i = 0 gives base + 3, 4, 7 and 6.
                const auto c0 = static_cast<uint16_t>(base + j * row + i);
                const auto c1 = static_cast<uint16_t>(c0 + 1);
                const auto c2 = static_cast<uint16_t>(c0 + row + 1);
                const auto c3 = static_cast<uint16_t>(c0 + row);
                addTriangle(m, c0, c1, c2);
                addTriangle(m, c0, c2, c3);
            }
        }
    }
    return m;
}

MeshData box() {
    return gridBox(1, 1, 1);
}

MeshData cylinder(int segments) {
    MeshData m;
    // The wall's normals are radial and the caps' vertical, so rim points exist separately in
    // each. Smoothing gives the copies one shared 45 degree outline direction; without it the
    // outline would split along the rim.
    revolve(m, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, segments);
    disc(m, 0.5f, 1, segments);
    disc(m, -0.5f, -1, segments);
    orientOutward(m);
    smoothOutlineDirections(m);
    return m;
}

MeshData sphere(int segments, int rings) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        float theta = kPi * static_cast<float>(rings - r) / static_cast<float>(rings);  // bottom up
        float s = std::sin(theta), c = std::cos(theta);
        profile.push_back({0.5f * s, 0.5f * c, s, c});
    }
    revolve(m, profile, segments);
    orientOutward(m);
    return m;
}

MeshData capsule(float capHeight, int segments, int capRings) {
    MeshData m;
    // The lower limit keeps h from being 0, which the normals divide by. At 0.5 yc is 0, the two
    // equator rings coincide and orientOutward() drops the triangles between them.
    float h = clampf(capHeight, 0.01f, 0.5f);
    float yc = 0.5f - h;  // where the straight part meets the caps
    std::vector<ProfilePoint> profile;
    // Ellipse x = 0.5 sin(a), y = h cos(a): its normal is (sin(a) / 0.5, cos(a) / h).
    for (int r = 0; r <= capRings; ++r) {  // bottom cap, pole first
        // a = 0 at the pole, pi/2 at the equator.
        float a = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRings);
        profile.push_back(
            {0.5f * std::sin(a), -yc - h * std::cos(a), std::sin(a) / 0.5f, -std::cos(a) / h});
    }
    for (int r = 0; r <= capRings; ++r) {  // top cap, equator first
        float a = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRings);
        profile.push_back(
            {0.5f * std::cos(a), yc + h * std::sin(a), std::cos(a) / 0.5f, std::sin(a) / h});
    }
    revolve(m, profile, segments);
    orientOutward(m);
    return m;
}

MeshData blob(int segments) {
    // Radius (of the unit disc's 0.5) and layers of each ring: the middle of kBlobLayers stacked
    // discs of radii 1, 3/4, 1/2, 1/4 counts as four, each step outwards one fewer.
    struct Ring {
        float radius, layers;
    };
    constexpr Ring kRings[] = {{0.5f, 2.5f / 4.0f}, {0.75f, 1.5f / 4.0f}, {1.0f, 0.0f}};
    MeshData m;
    const Vec3 up{0, 1, 0};
    // The centre has 4 layers, and the rings get 4 * 2.5 / 4 = 2.5, then 1.5, then 0, at radii
    // 0.25, 0.375 and 0.5.
    m.vertices.push_back({{0, 0, 0}, up, up, kBlobLayers});
    for (const Ring& r : kRings)
        for (int s = 0; s < segments; ++s) {
            const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            m.vertices.push_back(
                {{0.5f * r.radius * std::cos(phi), 0, 0.5f * r.radius * std::sin(phi)},
                 up,
                 up,
                 kBlobLayers * r.layers});
        }
    // Index 0 is the centre, so rings start at 1, and the modulo closes a ring without a repeated
    // column: with 12 segments at(1, 11) is 24 and at(1, 12) is 13 again.
    auto at = [segments](int ring, int s) {
        return static_cast<uint16_t>(1 + ring * segments + (s % segments));
    };
    for (int s = 0; s < segments; ++s) addTriangle(m, 0, at(0, s), at(0, s + 1));
    for (int ring = 0; ring + 1 < static_cast<int>(std::size(kRings)); ++ring)
        for (int s = 0; s < segments; ++s) {
            addTriangle(m, at(ring, s), at(ring + 1, s), at(ring + 1, s + 1));
            addTriangle(m, at(ring, s), at(ring + 1, s + 1), at(ring, s + 1));
        }
    orientOutward(m);
    return m;
}

MeshData plane() {
    return flat({1, 0, 0}, {0, 0, 1}, {0, 1, 0});
}

MeshData quad() {
    return flat({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
}

int segmentsForLevel(int level) {
    return 32 >> std::clamp(level, 0, kDetailLevels - 1);
}

MeshData capsuleAtLevel(float capHeight, int level) {
    const int segments = segmentsForLevel(level);
    // A cap covers a quarter turn, so a quarter of the segments gives equal angle steps: 90 / 8 =
    // 360 / 32 = 11.25 degrees.
    return capsule(capHeight, segments, segments / 4);
}

MeshData build(MeshShape shape, int level) {
    const int segments = segmentsForLevel(level);
    switch (shape) {
        case MeshShape::Box:
            return box();
        case MeshShape::Cylinder:
            return cylinder(segments);
        case MeshShape::Sphere:
            return sphere(segments, segments / 2);
        case MeshShape::Capsule:
            return capsuleAtLevel(capsuleCapHeight(1, 2), level);
        case MeshShape::Plane:
            return plane();
        case MeshShape::Quad:
            return quad();
        case MeshShape::Blob:
            // The blob ignores the level and keeps its default 12 segments.
            return blob();
    }
    return box();
}

// Round caps are width / 2 high in the scaled object; dividing by height turns that into unit-mesh
// terms. 1 x 2 gives 0.25, while 3 x 2 gives 0.75 and is cut to 0.5, which leaves no straight
// part. A zero or negative height returns 0.5 before the division.
float capsuleCapHeight(float width, float height) {
    if (height <= 1e-6f) return 0.5f;
    return clampf(0.5f * std::fabs(width) / std::fabs(height), 0.01f, 0.5f);
}

// Keys run from 1 to 50. A cap height of 1/6 becomes 17 and comes back as 0.17, so rounding shifts
// a height within the limits by at most about 0.005.
int capsuleKey(float capHeight) {
    return static_cast<int>(std::lround(clampf(capHeight, 0.01f, 0.5f) * 100.0f));
}

float capsuleCapHeightForKey(int key) {
    return static_cast<float>(key) / 100.0f;
}

}  // namespace sg::meshes
