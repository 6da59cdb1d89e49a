#pragma once
// Exact yes/no overlap of the shapes our colliders are made of: boxes, spheres and capsules
// placed anywhere, turned any way. The trigger pass only needs to know whether a trigger and
// a candidate touch; Bullet's general contact test also works out depths and points (GJK and
// EPA), which costs many times as much. Touching counts as overlapping, as it does for the
// contact test (a contact at distance 0).
//
// Only the physics sources and their tests include this (it pulls in Bullet's headers).

#include <btBulletCollisionCommon.h>

#include <optional>

namespace sg::phys {

/// Whether the two shapes, placed at `ta` and `tb`, overlap or touch. Nothing when either is
/// not a box, sphere or capsule: then only Bullet can tell.
std::optional<bool> primitivesOverlap(const btCollisionShape& a, const btTransform& ta,
                                      const btCollisionShape& b, const btTransform& tb);

/// Squared distance between the segments p0-p1 and q0-q1.
btScalar segmentSegmentDistance2(const btVector3& p0, const btVector3& p1, const btVector3& q0,
                                 const btVector3& q1);
/// Squared distance from the segment p0-p1 to the box centred at the origin with half extents
/// `half` (all in the box's own frame); 0 when they meet.
btScalar segmentBoxDistance2(const btVector3& p0, const btVector3& p1, const btVector3& half);

}  // namespace sg::phys
