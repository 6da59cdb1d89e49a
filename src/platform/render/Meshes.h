#pragma once
// The primitive meshes a MeshRenderer draws, built on the CPU once. Every shape fills the unit
// cube [-0.5, 0.5]^3 (the object's scale gives its size in metres):
//   Box       1 x 1 x 1
//   Cylinder  diameter 1, height 1, along y
//   Sphere    diameter 1
//   Capsule   diameter 1, height 1, along y; its caps are built for the object's proportions so
//             they stay round under a (w, h, w) scale (see capsuleCapHeight)
//   Plane     1 x 1 in XZ, facing +y (drawn from both sides)
//   Quad      1 x 1 in XY, facing +z (drawn from both sides)
//   Blob      diameter 1 in XZ at y 0, facing +y: one disc whose vertices count as several layers
//             of its see-through colour in the middle and none at the rim (MeshVertex::layers),
//             so that the colour builds up towards the middle in a single pass over its pixels
// Triangles wind counter-clockwise around their outward normal (right-handed cross product).

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Renderables.h"

namespace sg {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    /// Direction the highlight outline pushes this vertex out along: the same for every vertex
    /// at one position, so the pushed-out hull stays closed at hard edges.
    Vec3 outline;
    /// How many layers of the instance's see-through colour this vertex counts as: the colour
    /// of alpha a covers it as 1 - (1 - a)^layers (1 for every shape but the blob).
    float layers = 1.0f;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    bool twoSided = false;  ///< flat shapes: no culling, lit from the side that faces the eye
};

namespace meshes {

MeshData box();
/// The unit box with each face cut into cells: `nx` x `ny` x `nz` along the three axes (1 to
/// kMaxGridCells each; 1, 1, 1 is box() again), for light summed at the vertices.
constexpr int kMaxGridCells = 24;
MeshData gridBox(int nx, int ny, int nz);
MeshData cylinder(int segments = 32);
MeshData sphere(int segments = 32, int rings = 16);
/// `capHeight`: height of each cap in the unit mesh (0..0.5; 0.5 makes an ellipsoid).
MeshData capsule(float capHeight, int segments = 32, int capRings = 8);
MeshData plane();
/// The blob: a disc of `segments` sides in rings, its layers falling from kBlobLayers in the
/// middle to none at the rim (the look of kBlobLayers discs of falling size laid on each other,
/// with each pixel drawn once).
constexpr float kBlobLayers = 4.0f;
MeshData blob(int segments = 12);
MeshData quad();
/// How finely the curved shapes (cylinder, sphere, capsule) are built: level 0 is the full
/// 32 segments around, each further level halves them (an object a few pixels wide on screen
/// looks the same with far fewer, much smaller triangles). Flat-sided shapes have one level.
constexpr int kDetailLevels = 3;
/// Segments around a curved shape at a detail level (32, 16, 8).
int segmentsForLevel(int level);
/// The shape for a MeshShape value at a detail level; unknown values give a box. Capsules use
/// round caps for a 1 x 2 x 1 object.
MeshData build(MeshShape shape, int level = 0);
/// A capsule at a detail level (see capsule()).
MeshData capsuleAtLevel(float capHeight, int level);

/// Unit-mesh cap height that makes a capsule scaled to (width, height, width) have round caps.
float capsuleCapHeight(float width, float height);
/// The capsule meshes are cached by cap height in hundredths; this is the cache key.
int capsuleKey(float capHeight);
float capsuleCapHeightForKey(int key);

}  // namespace meshes
}  // namespace sg
