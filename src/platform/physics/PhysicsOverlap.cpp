#include "platform/physics/PhysicsOverlap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sg::phys {

namespace {

// A shape reduced to what the tests below need, in world space.
struct Solid {
    enum Kind { Sphere, Capsule, Box } kind = Sphere;
    btVector3 a{0, 0, 0};  ///< sphere and box: centre; capsule: one end of its axis
    btVector3 b{0, 0, 0};  ///< capsule: the other end
    btScalar radius = 0;
    btVector3 half{0, 0, 0};  ///< box
    const btTransform* pose = nullptr;
};

std::optional<Solid> solidOf(const btCollisionShape& s, const btTransform& t) {
    Solid out;
    out.pose = &t;
    switch (s.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            out.kind = Solid::Sphere;
            out.a = t.getOrigin();
            out.radius = static_cast<const btSphereShape&>(s).getRadius();
            return out;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(s);
            btVector3 end(0, 0, 0);
            end[c.getUpAxis()] = c.getHalfHeight();
            out.kind = Solid::Capsule;
            out.a = t * end;
            out.b = t * -end;
            out.radius = c.getRadius();
            return out;
        }
        case BOX_SHAPE_PROXYTYPE:
            out.kind = Solid::Box;
            out.a = t.getOrigin();
            out.half = static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin();
            return out;
        default:
            return std::nullopt;
    }
}

btScalar pointSegmentDistance2(const btVector3& p, const btVector3& a, const btVector3& b) {
    btVector3 ab = b - a;
    btScalar len2 = ab.length2();
    btScalar t = len2 > 0 ? std::clamp((p - a).dot(ab) / len2, btScalar(0), btScalar(1)) : 0;
    return (a + ab * t - p).length2();
}

btScalar pointBoxDistance2(const btVector3& p, const btVector3& half) {
    btScalar d2 = 0;
    for (int k = 0; k < 3; ++k) {
        btScalar out = std::fabs(p[k]) - half[k];
        if (out > 0) d2 += out * out;
    }
    return d2;
}

// Separating axis test of two boxes: 3 face axes of each and the 9 edge crossings. `ra`, `rb`
// are the boxes' radii along an axis, `dist` the distance of their centres along it; touching
// (equal) is not separated.
bool boxesOverlap(const Solid& x, const Solid& y) {
    // y's axes and centre in x's frame.
    const btMatrix3x3& bx = x.pose->getBasis();
    btMatrix3x3 r = bx.transposeTimes(y.pose->getBasis());
    btVector3 t = x.pose->invXform(y.pose->getOrigin());
    // The small addition keeps nearly parallel edges from making a zero cross axis look
    // separating.
    constexpr btScalar kEps = 1e-6f;
    btScalar ar[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ar[i][j] = std::fabs(r[i][j]) + kEps;
    const btVector3& a = x.half;
    const btVector3& b = y.half;
    for (int i = 0; i < 3; ++i) {
        btScalar rb = b[0] * ar[i][0] + b[1] * ar[i][1] + b[2] * ar[i][2];
        if (std::fabs(t[i]) > a[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        btScalar ra = a[0] * ar[0][j] + a[1] * ar[1][j] + a[2] * ar[2][j];
        btScalar dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(dist) > ra + b[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            btScalar ra = a[i1] * ar[i2][j] + a[i2] * ar[i1][j];
            btScalar rb = b[j1] * ar[i][j2] + b[j2] * ar[i][j1];
            btScalar dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(dist) > ra + rb) return false;
        }
    }
    return true;
}

bool roundOverlapsBox(const Solid& round, const Solid& box) {
    btScalar r2 = round.radius * round.radius;
    if (round.kind == Solid::Sphere)
        return pointBoxDistance2(box.pose->invXform(round.a), box.half) <= r2;
    return segmentBoxDistance2(box.pose->invXform(round.a), box.pose->invXform(round.b),
                               box.half) <= r2;
}

bool roundsOverlap(const Solid& x, const Solid& y) {
    btScalar r = x.radius + y.radius;
    btScalar d2;
    if (x.kind == Solid::Sphere && y.kind == Solid::Sphere)
        d2 = (x.a - y.a).length2();
    else if (x.kind == Solid::Sphere)
        d2 = pointSegmentDistance2(x.a, y.a, y.b);
    else if (y.kind == Solid::Sphere)
        d2 = pointSegmentDistance2(y.a, x.a, x.b);
    else
        d2 = segmentSegmentDistance2(x.a, x.b, y.a, y.b);
    return d2 <= r * r;
}

}  // namespace

btScalar segmentSegmentDistance2(const btVector3& p0, const btVector3& p1, const btVector3& q0,
                                 const btVector3& q1) {
    // Closest points of two segments (Ericson, Real-Time Collision Detection, 5.1.9).
    constexpr btScalar kTiny = 1e-12f;
    btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    if (a <= kTiny && e <= kTiny) return r.length2();
    if (a <= kTiny) {
        t = std::clamp(f / e, btScalar(0), btScalar(1));
    } else {
        btScalar c = d1.dot(r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            btScalar b = d1.dot(d2);
            btScalar denom = a * e - b * b;
            s = denom > kTiny * a * e
                    ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1))
                    : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return (p0 + d1 * s - (q0 + d2 * t)).length2();
}

btScalar segmentBoxDistance2(const btVector3& p0, const btVector3& p1, const btVector3& half) {
    // Along the segment p(t) = p0 + t d the squared distance to the box is a sum over the axes
    // of (|x| - h)^2 where the coordinate is outside the slab, 0 inside: convex and quadratic
    // between the moments a coordinate crosses a face plane. Its least value lies at a piece's
    // own minimum or at a piece's end.
    btVector3 d = p1 - p0;
    btScalar cuts[8];
    int n = 0;
    cuts[n++] = 0;
    for (int k = 0; k < 3; ++k) {
        if (d[k] == 0) continue;
        for (btScalar face : {-half[k], half[k]}) {
            btScalar t = (face - p0[k]) / d[k];
            if (t > 0 && t < 1) cuts[n++] = t;
        }
    }
    cuts[n++] = 1;
    // At most eight: sorted in place.
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && cuts[j - 1] > cuts[j]; --j) std::swap(cuts[j - 1], cuts[j]);
    auto at = [&](btScalar t) { return pointBoxDistance2(p0 + d * t, half); };
    btScalar best = std::min(at(0), at(1));
    for (int i = 0; i + 1 < n && best > 0; ++i) {
        btScalar t0 = cuts[i], t1 = cuts[i + 1];
        if (t1 <= t0) continue;
        // On this piece each axis is inside its slab or beyond one face throughout: the sum
        // is A t^2 + B t + C with A = sum of d_k^2 over the axes outside.
        btScalar mid = 0.5f * (t0 + t1);
        btScalar qa = 0, qb = 0;
        for (int k = 0; k < 3; ++k) {
            btScalar x = p0[k] + d[k] * mid;
            btScalar face;
            if (x > half[k])
                face = half[k];
            else if (x < -half[k])
                face = -half[k];
            else
                continue;
            qa += d[k] * d[k];
            qb += 2 * d[k] * (p0[k] - face);
        }
        if (qa <= 0) {
            best = std::min(best, at(mid));
            continue;
        }
        btScalar t = std::clamp(-qb / (2 * qa), t0, t1);
        best = std::min(best, at(t));
    }
    return best;
}

std::optional<bool> primitivesOverlap(const btCollisionShape& a, const btTransform& ta,
                                      const btCollisionShape& b, const btTransform& tb) {
    std::optional<Solid> x = solidOf(a, ta);
    std::optional<Solid> y = solidOf(b, tb);
    if (!x || !y) return std::nullopt;
    if (x->kind == Solid::Box && y->kind == Solid::Box) return boxesOverlap(*x, *y);
    if (x->kind == Solid::Box) std::swap(x, y);
    if (y->kind == Solid::Box) return roundOverlapsBox(*x, *y);
    return roundsOverlap(*x, *y);
}

}  // namespace sg::phys
