#pragma once
// What the renderer draws of the 3D scene: primitive meshes, lights, outlines and
// world-space text. These are plain data; headless runs keep them without drawing.

#include <string>

#include "platform/object/Component.h"

namespace sg {

enum class MeshShape : int32_t {
    Box = 0,
    Cylinder = 1,
    Sphere = 2,
    Capsule = 3,
    Plane = 4,
    Quad = 5,
    /// A soft round blob on the ground: a flat disc facing up whose see-through colour darkens
    /// towards its middle (the cheap shadow under people and things); never outlined.
    Blob = 6
};
constexpr int kMeshShapeCount = 7;

/// A lit, coloured primitive of unit size (scaled by the object's transform).
class MeshRenderer : public Behaviour<MeshRenderer> {
public:
    SG_COMPONENT(MeshRenderer);
    static void describe(ClassBuilder<MeshRenderer>& b);
    MeshRenderer() = default;
    MeshRenderer(MeshShape s, Color c) : shape(static_cast<int32_t>(s)), color(c) {}

    int32_t shape = 0;  ///< a MeshShape
    Color color;
    float emission = 0.0f;  ///< 0: lit normally; 1: full self-lit (screens, lamps)
};

class Light : public Behaviour<Light> {
public:
    SG_COMPONENT(Light);
    static void describe(ClassBuilder<Light>& b);
    /// Ambient: the light from all around, `color` times `intensity` from above and less from
    /// below (a scene without one gets the renderer's own).
    enum Type : int32_t { Directional = 0, Point = 1, Ambient = 2 };
    int32_t type = Point;
    Color color;
    float intensity = 1.0f;
    float range = 8.0f;  ///< point lights
};

/// Highlight drawn around an object's meshes; width 0 draws nothing.
class Outline : public Behaviour<Outline> {
public:
    SG_COMPONENT(Outline);
    static void describe(ClassBuilder<Outline>& b);
    float OutlineWidth = 0.0f;
    Color OutlineColor = Color::rgb(255, 214, 64);
};

/// Text standing in the world (the store's name board), readable from the object's +z side.
class WorldText : public Behaviour<WorldText> {
public:
    SG_COMPONENT(WorldText);
    static void describe(ClassBuilder<WorldText>& b);
    std::string text;
    Color color = Color::rgb(255, 255, 255);
    float height = 0.3f;  ///< letter height in world units
};

}  // namespace sg
