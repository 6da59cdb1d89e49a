#pragma once
// What the live scenes show this frame, gathered once per frame for the 3D pass, the world text
// and the canvases: plain data with the world transforms worked out.

#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace sg {

class Camera;
class GameObject;
class World;

/// Everything of the live scenes that is drawn this frame; vectors are reused between frames.
struct FrameScene {
    struct MeshItem {
        Mat4 model;
        Color color;
        float emission = 0;
        int shape = 0;
        int capsuleKey = 0;
        float outlineWidth = 0;
        Color outlineColor;
    };
    struct LightItem {
        int type = 0;
        Vec3 position;
        Vec3 direction;  ///< the way the light travels (its object's +z)
        Vec3 color;      ///< linear colour times intensity
        float range = 0;
    };
    struct TextItem {
        const std::string* text = nullptr;
        Vec3 position, right, up, forward;
        Color color;
        float height = 0;
    };
    struct CanvasItem {
        GameObject* object = nullptr;
        int sortOrder = 0;
    };
    std::vector<MeshItem> meshes;
    std::vector<LightItem> lights;
    std::vector<TextItem> texts;
    std::vector<CanvasItem> canvases;  ///< sorted by sortOrder, scene order among equals
    /// The camera the scene is seen through: the one Camera::current() names, found on the
    /// same walk instead of a second one over every object.
    Camera* camera = nullptr;

    void clear();
    /// Walks the live scenes (active scene, then the persistent one), skipping inactive
    /// subtrees and disabled components.
    void collect(World& world);

private:
    void visit(GameObject& o, const Mat4& parentToWorld, float outlineWidth, Color outlineColor);
};

}  // namespace sg
