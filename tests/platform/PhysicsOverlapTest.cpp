// The trigger pass's own overlap tests against Bullet's contact test, which the triggers used
// before: the same yes/no for boxes, spheres and capsules placed and turned every way.

#include "platform/physics/PhysicsOverlap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "platform/physics/PhysicsImpl.h"

namespace sg {
namespace {

using phys::makeShape;
using phys::primitivesOverlap;

ColliderGeometry boxOf(Vec3 size) {
    ColliderGeometry g;
    g.shape = ColliderShape::Box;
    g.halfExtents = size * 0.5f;
    return g;
}
ColliderGeometry sphereOf(float radius) {
    ColliderGeometry g;
    g.shape = ColliderShape::Sphere;
    g.radius = radius;
    return g;
}
ColliderGeometry capsuleOf(float radius, float height) {
    ColliderGeometry g;
    g.shape = ColliderShape::Capsule;
    g.radius = radius;
    g.height = height;
    return g;
}

/// The same shape a little larger or smaller all round.
ColliderGeometry grown(ColliderGeometry g, float by) {
    g.halfExtents = g.halfExtents + Vec3{by, by, by};
    g.radius += by;
    return g;
}

btTransform placed(Vec3 position, Quat rotation = {}) {
    return btTransform(phys::toBt(rotation.normalized()), phys::toBt(position));
}

// Bullet's answer, asked as the trigger pass used to ask it: any contact at distance <= 0.
class BulletContacts {
public:
    bool overlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                 const btTransform& tb) {
        btCollisionObject oa, ob;
        oa.setCollisionShape(const_cast<btCollisionShape*>(&a));
        ob.setCollisionShape(const_cast<btCollisionShape*>(&b));
        oa.setWorldTransform(ta);
        ob.setWorldTransform(tb);
        struct Found : btCollisionWorld::ContactResultCallback {
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                     const btCollisionObjectWrapper*, int, int) override {
                if (cp.getDistance() <= 0) touching = true;
                return 0;
            }
            bool touching = false;
        } found;
        m_world.contactPairTest(&oa, &ob, found);
        return found.touching;
    }

private:
    btDefaultCollisionConfiguration m_config;
    btCollisionDispatcher m_dispatcher{&m_config};
    btDbvtBroadphase m_broadphase;
    btCollisionWorld m_world{&m_dispatcher, &m_broadphase, &m_config};
};

enum class Note {
    None,
    /// Exactly touching: only as given, since turning the pair as a whole rounds it either way.
    Touching,
    /// A box's edge within its margin of the other shape: Bullet rounds box edges and corners
    /// by the margin (up to 4 cm) and says apart; the box's true surface decides.
    Rounded,
};

struct Case {
    const char* name;
    ColliderGeometry a;
    ColliderGeometry b;
    Vec3 position;  ///< of b, with a at the origin unturned
    Quat rotation;  ///< of b
    bool overlap;   ///< what the shapes' geometry says
    Note note = Note::None;
};

TEST(PhysicsOverlap, AgreesWithBulletOnShapePairsPlacedEveryWay) {
    const ColliderGeometry cube = boxOf({1, 1, 1});
    const ColliderGeometry slab = boxOf({4, 0.2f, 2});
    const ColliderGeometry ball = sphereOf(0.5f);
    const ColliderGeometry body = capsuleOf(0.3f, 1.8f);  // a customer's capsule
    const Quat quarterZ = Quat::axisAngle({0, 0, 1}, 90);
    const Quat eighthY = Quat::axisAngle({0, 1, 0}, 45);
    const Quat eighthZ = Quat::axisAngle({0, 0, 1}, 45);
    const Quat tilted = Quat::euler(30, 40, 10);
    // A cube turned by 45 degrees reaches half a diagonal from its centre.
    const float edge = 0.5f + std::sqrt(0.5f);
    constexpr Note touch = Note::Touching, rounded = Note::Rounded;
    // clang-format off
    const Case cases[] = {
        // Box and box.
        {"boxes face to face, just apart", cube, cube, {1.002f, 0, 0}, {}, false},
        {"boxes face to face, touching", cube, cube, {1, 0, 0}, {}, true, touch},
        {"boxes face to face, just in", cube, cube, {0.998f, 0, 0}, {}, true},
        {"box deep inside a slab", slab, boxOf({0.1f, 0.1f, 0.1f}), {1, 0, 0.5f}, {}, true},
        {"turned edge just short of a face", cube, cube, {edge + 0.003f, 0, 0}, eighthY, false},
        {"turned edge just through a face", cube, cube, {edge - 0.003f, 0, 0}, eighthY, true,
         rounded},
        {"turned edge well through a face", cube, cube, {edge - 0.03f, 0, 0}, eighthY, true},
        {"tilted box above a slab", slab, cube, {0.3f, 1.2f, 0.1f}, tilted, false},
        {"tilted box sunk into a slab", slab, cube, {0.3f, 0.6f, 0.1f}, tilted, true},
        // Sphere and box.
        {"ball on a box, just above", cube, ball, {0, 1.002f, 0}, {}, false},
        {"ball on a box, touching", cube, ball, {0, 1, 0}, {}, true, touch},
        {"ball just into a box's face", cube, ball, {0, 0.998f, 0}, {}, true},
        {"ball inside a box", slab, sphereOf(0.05f), {1.5f, 0, 0.5f}, {}, true},
        {"ball off a box's corner", cube, ball, {0.9f, 0.9f, 0.9f}, {}, false},
        {"ball just over a turned edge", ball, cube, {0, -(edge + 0.002f), 0}, eighthZ, false},
        {"ball just on a turned edge", ball, cube, {0, -(edge - 0.002f), 0}, eighthZ, true,
         rounded},
        {"ball well on a turned edge", ball, cube, {0, -(edge - 0.03f), 0}, eighthZ, true},
        // Capsule and box.
        {"customer beside a box, just apart", cube, body, {0.802f, 0, 0}, {}, false},
        {"customer beside a box, just in", cube, body, {0.798f, 0, 0}, {}, true},
        {"customer standing on a slab", slab, body, {0, 0.1f + 0.9f - 0.002f, 0}, {}, true},
        {"customer floating over a slab", slab, body, {0, 0.1f + 0.9f + 0.002f, 0}, {}, false},
        {"customer across a box, just apart", cube, body, {0.2f, 0.802f, 0.1f}, quarterZ, false},
        {"customer across a box, just in", cube, body, {0.2f, 0.798f, 0.1f}, quarterZ, true},
        {"customer by a turned edge, just in", body, cube, {-(edge + 0.298f - 0.5f), 0, 0},
         eighthY, true, rounded},
        {"customer by a turned edge, well in", body, cube, {-(edge + 0.27f - 0.5f), 0, 0},
         eighthY, true},
        {"tilted customer through a slab", slab, body, {-1, 0.3f, 0.4f}, tilted, true},
        {"customer wholly inside a big box", boxOf({3, 3, 3}), body, {0.2f, 0, 0}, tilted, true},
        // Round shapes with each other.
        {"balls just apart", ball, ball, {0, 0, 1.002f}, {}, false},
        {"balls just in", ball, ball, {0, 0, 0.998f}, {}, true},
        {"ball by a capsule's side, just apart", body, ball, {0.802f, 0.2f, 0}, {}, false},
        {"ball by a capsule's side, just in", body, ball, {0.798f, 0.2f, 0}, {}, true},
        {"ball on a capsule's cap", body, ball, {0, 0.9f + 0.5f - 0.002f, 0}, {}, true},
        {"capsules side by side, just apart", body, body, {0.602f, 0.5f, 0}, {}, false},
        {"capsules side by side, touching", body, body, {0.6f, 0.5f, 0}, {}, true, touch},
        {"capsules side by side, just in", body, body, {0.598f, 0.5f, 0}, {}, true},
        {"capsules crossed, just apart", body, body, {0, 0, 0.602f}, quarterZ, false},
        {"capsules crossed, just in", body, body, {0, 0, 0.598f}, quarterZ, true},
        {"capsules end to end", body, body, {0, 1.8f + 0.002f, 0}, {}, false},
    };
    // clang-format on
    BulletContacts bullet;
    // Each case as given, then moved and turned as a whole: the answer must not change.
    const btTransform frames[] = {btTransform::getIdentity(),
                                  placed({3, -2, 7}, Quat::euler(-20, 130, 65))};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = makeShape(c.a);
        auto b = makeShape(c.b);
        for (const btTransform& frame : frames) {
            if (c.note == Note::Touching && &frame != &frames[0]) continue;
            const btTransform ta = frame;
            const btTransform tb = frame * placed(c.position, c.rotation);
            std::optional<bool> ours = primitivesOverlap(*a, ta, *b, tb);
            ASSERT_TRUE(ours.has_value());
            EXPECT_EQ(*ours, c.overlap);
            EXPECT_EQ(primitivesOverlap(*b, tb, *a, ta), ours) << "depends on the order";
            if (c.note != Note::Rounded) {
                EXPECT_EQ(bullet.overlap(*a, ta, *b, tb), c.overlap) << "Bullet differs";
            }
        }
    }
}

// Random shapes and poses: wherever the answer is clear (the same with both shapes a little
// larger and a little smaller), it is Bullet's.
TEST(PhysicsOverlap, AgreesWithBulletOnRandomPlacements) {
    std::mt19937 rng(20261223);
    std::uniform_real_distribution<float> unit(0, 1);
    auto size = [&] { return 0.1f + 1.5f * unit(rng); };
    auto shapeAt = [&](int kind) {
        switch (kind) {
            case 0:
                return boxOf({size(), size(), size()});
            case 1:
                return sphereOf(0.5f * size());
            default: {
                float r = 0.4f * size();
                return capsuleOf(r, 2 * r + size());
            }
        }
    };
    auto turn = [&] { return Quat::euler(360 * unit(rng), 360 * unit(rng), 360 * unit(rng)); };
    // How far a shape reaches from its centre.
    auto reach = [](const ColliderGeometry& g) {
        return g.shape == ColliderShape::Box      ? g.halfExtents.length()
               : g.shape == ColliderShape::Sphere ? g.radius
                                                  : 0.5f * g.height;
    };
    // Bullet rounds a box's edges by its margin where it meets a capsule, so the band of doubt
    // is a little wider than the margin.
    constexpr float kBand = 0.05f;
    BulletContacts bullet;
    int clear = 0, overlapping = 0;
    for (int i = 0; i < 6000; ++i) {
        const int kindA = i % 3, kindB = (i / 3) % 3;
        const ColliderGeometry ga = shapeAt(kindA), gb = shapeAt(kindB);
        // b in any direction from a, mostly about as far as where they would start to touch:
        // faces, edges and corners meet there.
        const Vec3 towards = turn().rotate({1, 0, 0});
        const float apart = (reach(ga) + reach(gb)) * (0.2f + 0.8f * unit(rng));
        const Vec3 at{2 * unit(rng) - 1, 2 * unit(rng) - 1, 2 * unit(rng) - 1};
        const btTransform ta = placed(at, turn()), tb = placed(at + towards * apart, turn());
        auto a = makeShape(ga), b = makeShape(gb);
        const bool ours = *primitivesOverlap(*a, ta, *b, tb);
        const bool larger =
            *primitivesOverlap(*makeShape(grown(ga, kBand)), ta, *makeShape(grown(gb, kBand)), tb);
        const bool smaller = *primitivesOverlap(*makeShape(grown(ga, -kBand)), ta,
                                                *makeShape(grown(gb, -kBand)), tb);
        EXPECT_TRUE(larger || !ours) << "growing lost an overlap, case " << i;
        EXPECT_TRUE(ours || !smaller) << "shrinking found an overlap, case " << i;
        if (larger != smaller) continue;
        ++clear;
        overlapping += ours ? 1 : 0;
        ASSERT_EQ(ours, bullet.overlap(*a, ta, *b, tb))
            << "case " << i << ": kinds " << kindA << " and " << kindB;
    }
    // The placements must have tried both answers plenty of times to mean anything.
    EXPECT_GT(overlapping, 150);
    EXPECT_GT(clear - overlapping, 150);
}

TEST(PhysicsOverlap, NamesWhatItCannotTell) {
    btConeShape cone(0.5f, 1.0f);
    auto cube = makeShape(boxOf({1, 1, 1}));
    EXPECT_FALSE(primitivesOverlap(cone, placed({}), *cube, placed({})).has_value());
    EXPECT_FALSE(primitivesOverlap(*cube, placed({}), cone, placed({})).has_value());
}

TEST(PhysicsOverlap, SegmentToBoxDistanceIsTheLeastAlongTheSegment) {
    // Against the distance sampled finely along the segment.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-2, 2);
    const btVector3 half(0.5f, 0.2f, 0.8f);
    auto pointDistance2 = [&](const btVector3& p) {
        btScalar d2 = 0;
        for (int k = 0; k < 3; ++k) {
            btScalar out = std::fabs(p[k]) - half[k];
            if (out > 0) d2 += out * out;
        }
        return d2;
    };
    for (int i = 0; i < 500; ++i) {
        btVector3 p0(coord(rng), coord(rng), coord(rng)), p1(coord(rng), coord(rng), coord(rng));
        if (i % 5 == 0) p1 = p0;        // a segment that is a point
        if (i % 7 == 0) p1[1] = p0[1];  // one flat in an axis
        btScalar sampled = 1e30f;
        for (int s = 0; s <= 4000; ++s)
            sampled = std::min(sampled, pointDistance2(p0.lerp(p1, btScalar(s) / 4000)));
        btScalar exact = phys::segmentBoxDistance2(p0, p1, half);
        EXPECT_LE(exact, sampled + 1e-5f) << "case " << i;
        EXPECT_GE(exact, sampled - 2e-3f * (1 + std::sqrt(sampled))) << "case " << i;
    }
}

}  // namespace
}  // namespace sg
