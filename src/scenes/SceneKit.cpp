/*
 * Creates the pieces the scene builders assemble: each helper makes an object under a parent or in
 * a scene, gives it a local transform or a UI rectangle, adds its components and returns the
 * object or the component the caller still has to wire. Three-dimensional boxes are unit shapes
 * whose measurements live in the object's scale, and their colliders rely on that. Screen widgets
 * are positioned from an anchor point instead. No state is kept between calls, so the only order
 * needed is that a parent exists before its children.
 */
#include "scenes/SceneKit.h"

#include "platform/object/World.h"
#include "platform/physics/Collider.h"

namespace sg {

namespace {
// The size becomes the local scale, so children added later are laid out in an already scaled
// frame.
GameObject& place(GameObject& o, Vec3 center, Vec3 size) {
    o.setLocalPosition(center);
    o.setLocalScale(size);
    return o;
}
}  // namespace

// The collider stays one unit wide because the object's scale already holds the real size; putting
// that size here too would apply it twice.
void addBoxCollider(GameObject& o, bool trigger) {
    auto& c = o.addComponent<BoxCollider>();
    c.size = Vec3::one();
    c.isTrigger = trigger;
}

GameObject& shape(GameObject& parent, const std::string& name, MeshShape s, Vec3 center, Vec3 size,
                  Color c) {
    GameObject& o = place(parent.createChild(name), center, size);
    o.addComponent<MeshRenderer>(s, c);
    return o;
}

GameObject& decorBox(GameObject& parent, const std::string& name, Vec3 center, Vec3 size, Color c) {
    return shape(parent, name, MeshShape::Box, center, size, c);
}

GameObject& decorBox(Scene& scene, const std::string& name, Vec3 center, Vec3 size, Color c) {
    GameObject& o = place(scene.createObject(name), center, size);
    o.addComponent<MeshRenderer>(MeshShape::Box, c);
    return o;
}

GameObject& solidBox(GameObject& parent, const std::string& name, Vec3 center, Vec3 size, Color c) {
    GameObject& o = decorBox(parent, name, center, size, c);
    addBoxCollider(o);
    return o;
}

GameObject& solidBox(Scene& scene, const std::string& name, Vec3 center, Vec3 size, Color c) {
    GameObject& o = decorBox(scene, name, center, size, c);
    addBoxCollider(o);
    return o;
}

GameObject& colliderBox(GameObject& parent, const std::string& name, Vec3 center, Vec3 size) {
    GameObject& o = place(parent.createChild(name), center, size);
    addBoxCollider(o);
    return o;
}

// Only the position is set: the scale stays untouched and `height` alone sizes the letters.
WorldText& worldText(GameObject& parent, const std::string& name, Vec3 at, const std::string& text,
                     float height, Color c) {
    GameObject& o = parent.createChild(name);
    o.setLocalPosition(at);
    auto& wt = o.addComponent<WorldText>();
    wt.text = text;
    wt.height = height;
    wt.color = c;
    return wt;
}

// The footprint's second number is a depth, not a height: a size of {1.2, 0.8} becomes the scale
// {1.2, 1, 0.8}.
GameObject& blobShadow(GameObject& parent, Vec3 at, Vec2 size, float alpha) {
    return shape(parent, "Shadow", MeshShape::Blob, at, {size.x, 1.0f, size.y},
                 Color{0, 0, 0, alpha});
}

GameObject& pointLight(Scene& scene, const std::string& name, Vec3 at, Color c, float intensity,
                       float range) {
    GameObject& o = scene.createObject(name);
    o.setLocalPosition(at);
    auto& l = o.addComponent<Light>();
    l.type = Light::Point;
    l.color = c;
    l.intensity = intensity;
    l.range = range;
    return o;
}

GameObject& canvas(Scene& scene, const std::string& name, int sortOrder) {
    GameObject& o = scene.createObject(name);
    o.addComponent<Canvas>().sortOrder = sortOrder;
    o.addComponent<UIRect>();
    return o;
}

// `center` is counted from the anchor point, with y growing downwards, so a panel anchored at the
// bottom needs a negative y to stay inside its parent.
GameObject& panel(GameObject& parent, const std::string& name, Vec2 a, Vec2 center, Vec2 size,
                  Color color, float radius) {
    GameObject& o = parent.createChild(name);
    o.addComponent<UIRect>().place(a, center, size);
    auto& img = o.addComponent<Image>();
    img.color = color;
    img.cornerRadius = radius;
    return o;
}

GameObject& fullPanel(GameObject& parent, const std::string& name, Color color, float margin) {
    GameObject& o = parent.createChild(name);
    o.addComponent<UIRect>().stretch(margin, margin, margin, margin);
    auto& img = o.addComponent<Image>();
    img.color = color;
    // Without a margin the panel reaches its parent's edges and gets square corners; a caller with
    // a rounded parent has to set the radius itself.
    img.cornerRadius = margin > 0 ? 18.0f : 0.0f;
    return o;
}

Text& label(GameObject& parent, const std::string& name, const std::string& text, Vec2 a,
            Vec2 center, Vec2 size, float fontSize, Color color, TextAlign align) {
    GameObject& o = parent.createChild(name);
    o.addComponent<UIRect>().place(a, center, size);
    auto& t = o.addComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.align = static_cast<int32_t>(align);
    return t;
}

Button& button(GameObject& parent, const std::string& name, const std::string& text, Vec2 a,
               Vec2 center, Vec2 size, Color color, Component* target, const std::string& method,
               float fontSize) {
    // Half the height gives fully round ends, up to a limit of 22: a button 40 high gets radius
    // 20, one 64 high gets 22.
    GameObject& o = panel(parent, name, a, center, size, color, std::min(size.y * 0.5f, 22.0f));
    auto& b = o.addComponent<Button>();
    // The method is named by a string, which the compiler can't check. With a null target the
    // click list gets no entry, so callers that edit the last call must pass a target.
    if (target) b.onClick.addCall(Ref<Component>(target), method);
    if (!text.empty())
        label(o, "Label", text, anchor::Center, {0, 0}, size, fontSize, palette::kText);
    return b;
}

Slider& slider(GameObject& parent, const std::string& name, Vec2 a, Vec2 center, Vec2 size,
               float min, float max, float value) {
    GameObject& o = parent.createChild(name);
    o.addComponent<UIRect>().place(a, center, size);
    auto& s = o.addComponent<Slider>();
    // The range goes in before the value, and no listener is attached yet, so the starting value
    // triggers no call of the caller's.
    s.setRange(min, max);
    s.setValue(value);
    return s;
}

InputField& inputField(GameObject& parent, const std::string& name, const std::string& placeholder,
                       Vec2 a, Vec2 center, Vec2 size) {
    GameObject& o = parent.createChild(name);
    o.addComponent<UIRect>().place(a, center, size);
    auto& f = o.addComponent<InputField>();
    f.placeholder = placeholder;
    return f;
}

}  // namespace sg
