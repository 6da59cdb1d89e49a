/*
 * Flattens the live object trees into plain lists for drawing. collect() empties the lists, walks
 * both scenes through visit() and then orders the canvases; visit() goes depth first and hands
 * each child its parent's world matrix and the outline in force. Texts, canvases and the camera
 * are kept as pointers into the live objects, so the lists hold only while those objects do.
 */
#include "platform/render/FrameScene.h"

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/render/Meshes.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Renderables.h"
#include "platform/ui/Widgets.h"

namespace sg {

namespace {

float toLinear(float c) {
    // Gamma 2.2, so 0.5 becomes about 0.22. Negative input is clamped because pow would give NaN;
    // values above 1 pass through.
    return std::pow(std::max(c, 0.0f), 2.2f);
}
Vec3 toLinear(Color c) {
    return {toLinear(c.r), toLinear(c.g), toLinear(c.b)};
}

Vec3 column(const Mat4& m, int c) {
    return {m.at(0, c), m.at(1, c), m.at(2, c)};
}

template <class T>
bool isA(const Component& c) {
    // Compares the addresses of the class records, an exact match that does not search base
    // classes. The static_casts in visit() rely on it.
    return &c.classInfo() == &T::staticClass();
}

}  // namespace

void FrameScene::clear() {
    // Must be reset, since visit() compares depths with it and would otherwise read last frame's
    // camera.
    camera = nullptr;
    meshes.clear();
    lights.clear();
    texts.clear();
    canvases.clear();
}

void FrameScene::collect(World& world) {
    clear();
    Mat4 identity;
    if (Scene* active = world.activeScene())
        for (const auto& root : active->roots()) visit(*root, identity, 0, {});
    for (const auto& root : world.persistentScene().roots()) visit(*root, identity, 0, {});
    // Few canvases: an insertion sort keeps equal sort orders in scene order, allocation-free.
    for (size_t i = 1; i < canvases.size(); ++i)
        for (size_t j = i; j > 0 && canvases[j - 1].sortOrder > canvases[j].sortOrder; --j)
            std::swap(canvases[j - 1], canvases[j]);
}

void FrameScene::visit(GameObject& o, const Mat4& parentToWorld, float outlineWidth,
                       Color outlineColor) {
    if (!o.activeInHierarchy()) return;
    // The local transform applies first: a child at x = 3 under a parent at x = 10 with scale 2
    // lands at x = 16.
    Mat4 toWorld = parentToWorld * Mat4::trs(o.localPosition(), o.localRotation(), o.localScale());
    const MeshRenderer* mesh = nullptr;
    bool cameraSeen = false;
    for (const auto& cp : o.components()) {
        const Component& c = *cp;
        // Comes before the enabled check, so a disabled first camera still hides a second one on
        // the same object.
        if (!cameraSeen && isA<Camera>(c)) {
            // An object's first camera stands for it; the deepest enabled one is drawn from,
            // the first in scene order among equals (as Camera::current() picks).
            cameraSeen = true;
            auto* cam = static_cast<Camera*>(cp.get());
            if (cam->enabled() && (!camera || cam->depth > camera->depth)) camera = cam;
            continue;
        }
        if (!c.enabled()) continue;
        if (isA<MeshRenderer>(c)) {
            mesh = static_cast<const MeshRenderer*>(&c);
        } else if (isA<Outline>(c)) {
            // The nearest outline (on the object or up its parents) decides.
            const auto& ol = static_cast<const Outline&>(c);
            // The parameters are copies, so this reaches the object and its descendants but not
            // its siblings. A width of 0 switches off an inherited outline.
            outlineWidth = ol.OutlineWidth;
            outlineColor = ol.OutlineColor;
        } else if (isA<Light>(c)) {
            const auto& l = static_cast<const Light&>(c);
            LightItem li;
            li.type = l.type;
            li.position = column(toWorld, 3);
            li.direction = column(toWorld, 2).normalized();
            Vec3 lc = toLinear(l.color);
            // Negative intensity becomes black rather than taking light away.
            li.color = lc * std::max(0.0f, l.intensity);
            li.range = l.range;
            lights.push_back(li);
        } else if (isA<WorldText>(c)) {
            const auto& t = static_cast<const WorldText&>(c);
            if (!t.text.empty())
                texts.push_back({&t.text, column(toWorld, 3), column(toWorld, 0).normalized(),
                                 column(toWorld, 1).normalized(), column(toWorld, 2).normalized(),
                                 t.color, t.height});
        } else if (isA<Canvas>(c)) {
            canvases.push_back({&o, static_cast<const Canvas&>(c).sortOrder});
        }
    }
    // Done after the loop so that an outline listed behind the renderer still counts.
    if (mesh) {
        MeshItem m;
        m.model = toWorld;
        m.color = mesh->color;
        m.emission = mesh->emission;
        m.shape = mesh->shape;
        if (m.shape == static_cast<int>(MeshShape::Capsule)) {
            // The cap needs a single width, so unequal x and z scales are averaged: 0.4 and 0.6
            // give 0.5.
            float w = 0.5f * (column(toWorld, 0).length() + column(toWorld, 2).length());
            m.capsuleKey =
                meshes::capsuleKey(meshes::capsuleCapHeight(w, column(toWorld, 1).length()));
        }
        m.outlineWidth = outlineWidth;
        m.outlineColor = outlineColor;
        meshes.push_back(m);
    }
    for (const auto& child : o.children()) visit(*child, toWorld, outlineWidth, outlineColor);
}

}  // namespace sg
