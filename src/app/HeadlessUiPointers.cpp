/*
 * Routes scripted pointer events to buttons and sliders. A press captures the live control under
 * it by pointer id, moves and the release go to that capture wherever the pointer is, and the
 * release ends it. Without a capture, an event is taken only if a widget lies under it.
 */
#include "app/HeadlessUiPointers.h"

#include <algorithm>

#include "platform/input/TouchControls.h"
#include "platform/object/GameObject.h"
#include "platform/render/UiLayout.h"
#include "platform/ui/Widgets.h"

namespace sg {

namespace {

/// The button or slider of a widget that takes presses now (enabled and interactable).
Component* liveTarget(const GameObject* o) {
    if (!o) return nullptr;
    if (auto* b = o->getComponent<Button>(); b && b->enabled() && b->interactable) return b;
    if (auto* s = o->getComponent<Slider>(); s && s->enabled() && s->interactable) return s;
    return nullptr;
}

// A null target or a button fails the cast, so callers need not check what they hold.
void slideTo(Component* target, Rect rect, float x) {
    if (auto* s = dynamic_cast<Slider*>(target))
        s->playerSetValue(
            ui::sliderValueAt(ui::sliderGeometry(rect), x, s->minValue(), s->maxValue()));
}

}  // namespace

bool HeadlessUiPointers::pointer(PointerEvent::Type type, int32_t id, Vec2 p, Vec2 screen) {
    const GameObject* top = touch::topmostWidgetAt(m_world, p, screen);
    auto held = std::find_if(m_captures.begin(), m_captures.end(),
                             [&](const Capture& c) { return c.id == id; });
    switch (type) {
        case PointerEvent::Press:
            if (held != m_captures.end()) m_captures.erase(held);  // its release was lost
            if (Component* target = liveTarget(top)) {
                const Rect rect = UIRect::screenRect(*top, screen);
                // The rectangle is kept from the press, so a drag is measured against the same
                // geometry throughout.
                m_captures.push_back({id, Ref<Component>(target), rect});
                slideTo(target, rect, p.x);
            }
            return top != nullptr;
        case PointerEvent::Move:
            if (held == m_captures.end()) return top != nullptr;
            slideTo(held->target.get(), held->rect, p.x);
            return true;
        case PointerEvent::Release:
            if (held != m_captures.end()) {
                // Copied out first, since erasing the capture invalidates held.
                Component* pressed = held->target.get();
                m_captures.erase(held);
                auto* button = dynamic_cast<Button*>(pressed);
                // A click needs the release over the same control, still enabled and interactable;
                // sliding off a button cancels it.
                if (button && top && pressed == liveTarget(top)) button->click();
                if (auto* slider = dynamic_cast<Slider*>(pressed)) slider->playerRelease();
                return true;
            }
            return top != nullptr;
    }
    return false;
}

}  // namespace sg
