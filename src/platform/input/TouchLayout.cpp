/*
 * Places a group of controls again from a snapshot of their scene layout whenever the shared
 * options change. setOptions replaces the one set of options that the layouts read and raises a
 * counter; update compares it with the value last applied. The snapshot is taken once, when a
 * control list is first found filled. apply computes from it, then parts the buttons from the
 * stick using the rects just written.
 */
#include "platform/input/TouchLayout.h"

#include <algorithm>

#include "platform/input/TouchControls.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Widgets.h"

namespace sg {

namespace {

TouchLayout::Options g_options;
uint32_t g_generation = 1;

/// The reference screen the column and the stick are kept apart on: controls anchored to the
/// same side keep their distance on any width, and those anchored apart only move further apart.
constexpr Vec2 kReference{kUIReferenceWidth, kUIReferenceHeight};
constexpr float kGap = 8.0f;

bool overlapsAcross(Rect a, Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w;
}

}  // namespace

void TouchLayout::setOptions(const Options& options) {
    g_options = options;
    ++g_generation;
}

const TouchLayout::Options& TouchLayout::options() {
    return g_options;
}

void TouchLayout::describe(ClassBuilder<TouchLayout>& b) {
    b.field("mirrored", &TouchLayout::mirrored)
        .field("scaled", &TouchLayout::scaled)
        .field("stick", &TouchLayout::stick)
        .field("keepClear", &TouchLayout::keepClear)
        .field("keepClearTop", &TouchLayout::keepClearTop)
        .method("apply", &TouchLayout::apply);
}

// Records an object once: one listed as both scaled and mirrored gets a single entry with both
// flags, so apply does not overwrite one effect with the other. An object without a UIRect is
// skipped, along with its children.
void TouchLayout::note(GameObject& o, bool scaledControl, bool mirroredControl, bool inside) {
    for (Base& b : m_base)
        if (b.object.get() == &o) {
            b.scaled = b.scaled || scaledControl;
            b.mirrored = b.mirrored || mirroredControl;
            return;
        }
    const UIRect* r = o.getComponent<UIRect>();
    if (!r) return;
    Base b{Ref<GameObject>(&o), r->anchorMin, r->anchorMax, r->offsetMin, r->offsetMax};
    if (const Text* t = o.getComponent<Text>()) b.fontSize = t->fontSize;
    if (const Image* img = o.getComponent<Image>()) b.corner = img->cornerRadius;
    b.scaled = scaledControl;
    b.mirrored = mirroredControl;
    b.inside = inside;
    m_base.push_back(b);
    if (scaledControl)
        for (const auto& child : o.children()) note(*child, false, false, true);
}

void TouchLayout::awake() {
    apply();
}

void TouchLayout::noteScene() {
    // Once the controls are given (a layout made while its object is live wakes before).
    if (m_noted || (scaled.empty() && mirrored.empty())) return;
    m_noted = true;
    for (const Ref<GameObject>& r : scaled)
        if (GameObject* o = r.get()) note(*o, true, false, false);
    for (const Ref<GameObject>& r : mirrored)
        if (GameObject* o = r.get()) note(*o, false, true, false);
    for (const Ref<GameObject>& k : keepClear)
        if (GameObject* o = k.get())
            if (const UIRect* r = o->getComponent<UIRect>())
                m_clear.push_back({k, r->anchorMin, r->anchorMax, r->offsetMin, r->offsetMax});
}

// While no control is listed, m_noted stays false and apply runs each frame until a list is
// filled.
void TouchLayout::update() {
    if (m_applied != g_generation || !m_noted) apply();
}

void TouchLayout::apply() {
    noteScene();
    m_applied = g_generation;
    const Options& opt = g_options;
    const float k = clampf(opt.scale, 0.25f, 4.0f);
    // Results come from the noted values, not the present ones, so repeated calls do not compound:
    // an offset of 40 at scale 1.5 gives 60 every time.
    for (const Base& b : m_base) {
        GameObject* o = b.object.get();
        UIRect* r = o ? o->getComponent<UIRect>() : nullptr;
        if (!r) continue;
        const bool grow = b.scaled || b.inside;
        Vec2 aMin = b.anchorMin, aMax = b.anchorMax;
        Vec2 oMin = grow ? b.offsetMin * k : b.offsetMin;
        Vec2 oMax = grow ? b.offsetMax * k : b.offsetMax;
        if (b.mirrored && opt.mirrored) {
            // The ends trade places under the flip, so min stays left of max: anchors 0 and 0 with
            // offsets 20 to 120 become anchors 1 and 1 with offsets -120 to -20.
            aMin.x = 1.0f - b.anchorMax.x;
            aMax.x = 1.0f - b.anchorMin.x;
            const float left = -oMax.x, right = -oMin.x;
            oMin.x = left;
            oMax.x = right;
        }
        r->anchorMin = aMin;
        r->anchorMax = aMax;
        r->offsetMin = oMin;
        r->offsetMax = oMax;
        if (grow) {
            if (Text* t = o->getComponent<Text>()) t->fontSize = b.fontSize * k;
            if (Image* img = o->getComponent<Image>()) img->cornerRadius = b.corner * k;
        }
    }
    keepButtonsClear();
    if (TouchStick* s = stick.get()) s->followsThumb = opt.followsThumb;
}

void TouchLayout::keepButtonsClear() {
    TouchStick* s = stick.get();
    GameObject* so = s ? s->gameObject() : nullptr;
    UIRect* sr = so ? so->getComponent<UIRect>() : nullptr;
    if (!sr || m_clear.empty()) return;
    // Where they stand, from where the scene put them, and how far they reach.
    bool any = false;
    float top = 0, bottom = 0;
    const Rect stickRect = UIRect::screenRect(*so, kReference);
    for (const Base& b : m_clear) {
        GameObject* o = b.object.get();
        UIRect* r = o ? o->getComponent<UIRect>() : nullptr;
        if (!r) continue;
        // Back to the noted place before measuring, or each call would add to the last lift.
        r->offsetMin = b.offsetMin;
        r->offsetMax = b.offsetMax;
        const Rect at = UIRect::screenRect(*o, kReference);
        if (!overlapsAcross(at, stickRect)) continue;
        top = any ? std::min(top, at.y) : at.y;
        bottom = any ? std::max(bottom, at.y + at.h) : at.y + at.h;
        any = true;
    }
    if (!any) return;
    // How far the two must part. Buttons from 300 to 500 and a stick starting at 450 need 58; with
    // keepClearTop 260 the buttons rise 40 and the stick takes the other 18, if the bottom edge
    // leaves room.
    const float need = bottom + kGap - stickRect.y;
    if (need <= 0) return;
    const float up = std::clamp(top - keepClearTop, 0.0f, need);
    // Buttons that missed the stick move too, so the group keeps its shape.
    for (const Base& b : m_clear)
        if (GameObject* o = b.object.get())
            if (UIRect* r = o->getComponent<UIRect>()) {
                r->offsetMin.y -= up;
                r->offsetMax.y -= up;
            }
    // Half a gap is kept at the bottom; a stick already past that gets a negative value and stays.
    const float down =
        std::min(need - up, kReference.y - kGap * 0.5f - (stickRect.y + stickRect.h));
    if (down > 0) {
        sr->offsetMin.y += down;
        sr->offsetMax.y += down;
    }
}

}  // namespace sg
