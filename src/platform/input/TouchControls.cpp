#include "platform/input/TouchControls.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/ui/Widgets.h"

namespace sg {

// ---------------------------------------------------------------------------------------------
// What is under a finger

namespace touch {

namespace {

Rect childRect(Rect parent, const UIRect& r, float scale) {
    float x0 = parent.x + parent.w * r.anchorMin.x + r.offsetMin.x * scale;
    float y0 = parent.y + parent.h * r.anchorMin.y + r.offsetMin.y * scale;
    float x1 = parent.x + parent.w * r.anchorMax.x + r.offsetMax.x * scale;
    float y1 = parent.y + parent.h * r.anchorMax.y + r.offsetMax.y * scale;
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

/// The component as a T when it is one. The widget classes are final, so their class
/// descriptions tell (a press walks a thousand of them; a cast asks more).
template <class T>
const T* asWidget(const Component* c) {
    static_assert(std::is_final_v<T>);
    return &c->classInfo() == &T::staticClass() ? static_cast<const T*>(c) : nullptr;
}

bool hasCanvas(const GameObject& o) {
    for (const auto& c : o.components())
        if (c->enabled() && asWidget<Canvas>(c.get())) return true;
    return false;
}

const UIRect* rectOf(const GameObject& o) {
    for (const auto& c : o.components())
        if (const UIRect* r = asWidget<UIRect>(c.get())) return r;
    return nullptr;
}

// The renderer's rule: a visible image or an interactive widget blocks what is behind it; the
// last one drawn is on top; a press on a button's label or icon belongs to the button.
void walk(const GameObject& o, Rect parent, Vec2 p, Vec2 screen, float scale,
          const GameObject* interactive, const GameObject*& top) {
    if (!o.activeInHierarchy()) return;
    const UIRect* rc = rectOf(o);
    bool visible = false, own = false, canvas = false;
    for (const auto& cp : o.components()) {
        const Component* c = cp.get();
        if (!c->enabled()) continue;
        if (auto* img = asWidget<Image>(c))
            visible = visible || (img->raycastTarget && img->color.a >= 0.02f);
        else if (asWidget<Button>(c) || asWidget<Slider>(c) || asWidget<InputField>(c))
            own = true;
        else if (asWidget<Canvas>(c))
            canvas = true;
    }
    Rect r = rc ? childRect(parent, *rc, scale) : parent;
    if (own) interactive = &o;
    if ((visible || own) && r.contains(p)) top = interactive ? interactive : &o;
    Rect inner = (canvas || !rc) ? Rect{0, 0, screen.x, screen.y} : r;
    for (const auto& child : o.children())
        if (!hasCanvas(*child)) walk(*child, inner, p, screen, scale, interactive, top);
}

}  // namespace

const GameObject* topmostWidgetAt(const World& world, Vec2 point, Vec2 screen) {
    struct Item {
        const GameObject* object;
        int32_t order;
    };
    // The canvases come from the world's index by class: an active object's first enabled
    // canvas, in scene order, then by sort order.
    std::vector<Item> canvases;
    for (const Component* c : world.componentsOfClass(Canvas::kClassName)) {
        const GameObject* o = c->gameObject();
        if (!o || !o->activeInHierarchy() || !c->enabled()) continue;
        const Component* first = nullptr;
        for (const auto& other : o->components())
            if (other->enabled() && asWidget<Canvas>(other.get())) {
                first = other.get();
                break;
            }
        if (first == c) canvases.push_back({o, static_cast<const Canvas*>(c)->sortOrder});
    }
    std::sort(canvases.begin(), canvases.end(), [](const Item& a, const Item& b) {
        return ObjectIndex::before(*a.object, *b.object);
    });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });
    const float scale = screen.y / kUIReferenceHeight;
    const GameObject* top = nullptr;
    for (const Item& c : canvases)
        walk(*c.object, {0, 0, screen.x, screen.y}, point, screen, scale, nullptr, top);
    return top;
}

Key keyByName(std::string_view n) {
    struct Entry {
        std::string_view name;
        Key key;
    };
    static constexpr Entry kKeys[] = {
        {"W", Key::W}, {"A", Key::A}, {"S", Key::S}, {"D", Key::D}, {"E", Key::E},
        {"T", Key::T}, {"P", Key::P}, {"R", Key::R}, {"Q", Key::Q}, {"Space", Key::Space}};
    for (const Entry& e : kKeys)
        if (e.name == n) return e.key;
    return Key::Unknown;
}

}  // namespace touch

namespace {

World* worldOf(const Component& c) {
    GameObject* o = c.gameObject();
    return o && o->scene() ? &o->scene()->world() : nullptr;
}

/// Whether a press at `p` lands on `self` (or a widget inside it) and no widget above it.
bool pressLandsOn(const Component& self, Vec2 p, Vec2 screen) {
    GameObject* o = self.gameObject();
    World* w = worldOf(self);
    if (!o || !w || !UIRect::screenRect(*o, screen).contains(p)) return false;
    const GameObject* top = touch::topmostWidgetAt(*w, p, screen);
    return top == o || (top && top->isChildOf(o));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Key buttons

void TouchKeyButton::describe(ClassBuilder<TouchKeyButton>& b) {
    b.field("key", &TouchKeyButton::key).method("raise", &TouchKeyButton::raise);
}

void TouchKeyButton::onEnable() {
    if (World* w = worldOf(*this)) m_hook.attach<&TouchKeyButton::readPointers>(*w, this);
}

void TouchKeyButton::onDisable() {
    m_hook.detach();
    m_pointer = -1;
}

void TouchKeyButton::raise() {
    if (m_pointer >= 0) return;  // its press raised the key already
    Key k = touch::keyByName(key);
    if (k != Key::Unknown) Input::state().tapKey(k);
}

void TouchKeyButton::readPointers() {
    InputState& in = Input::state();
    const Button* button = getComponent<Button>();
    for (const PointerEvent& e : in.pointerEvents) {
        // A press of the pointer held means its release was lost: that press is over.
        if (e.id == m_pointer && e.type != PointerEvent::Move) m_pointer = -1;
        if (e.type != PointerEvent::Press || m_pointer >= 0) continue;
        if (button && !button->interactable) continue;
        if (!pressLandsOn(*this, e.position, in.screenSize)) continue;
        Key k = touch::keyByName(key);
        if (k != Key::Unknown) in.tapKey(k);
        m_pointer = e.id;
    }
}

// ---------------------------------------------------------------------------------------------
// Walking stick

void TouchStick::describe(ClassBuilder<TouchStick>& b) {
    b.field("knob", &TouchStick::knob)
        .field("deadZone", &TouchStick::deadZone)
        .field("zone", &TouchStick::zone)
        .field("followsThumb", &TouchStick::followsThumb);
}

void TouchStick::onEnable() {
    if (World* w = worldOf(*this)) m_hook.attach<&TouchStick::readPointers>(*w, this);
}

void TouchStick::onDisable() {
    m_hook.detach();
    letGo();
}

void TouchStick::letGo() {
    // Only the stick's own steering is taken back; a stick that never held leaves it alone.
    if (m_pointer >= 0) Input::state().moveAxis = {};
    m_pointer = -1;
    m_axis = {};
    if (m_moved) {
        // A stick that came to the thumb goes home again.
        if (auto* r = getComponent<UIRect>()) {
            r->offsetMin = m_homeMin;
            r->offsetMax = m_homeMax;
        }
        m_moved = false;
    }
    if (GameObject* k = knob.get())
        if (auto* r = k->getComponent<UIRect>())
            r->place({0.5f, 0.5f}, {0, 0}, r->offsetMax - r->offsetMin);
}

void TouchStick::steer(Vec2 p, Rect rect) {
    Vec2 c = rect.center();
    float radius = std::max(1.0f, std::min(rect.w, rect.h) * 0.5f);
    Vec2 d{(p.x - c.x) / radius, (p.y - c.y) / radius};
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len > 1.0f) d = d * (1.0f / len);
    Vec2 shown = d;
    if (len < deadZone) d = {};
    m_axis = {d.x, -d.y};  // screen y grows downwards; forward is up
    Input::state().moveAxis = m_axis;
    if (GameObject* k = knob.get())
        if (auto* r = k->getComponent<UIRect>()) {
            float refRadius = radius * kUIReferenceHeight / Input::state().screenSize.y;
            r->place({0.5f, 0.5f}, shown * refRadius, r->offsetMax - r->offsetMin);
        }
}

void TouchStick::readPointers() {
    const InputState& in = Input::state();
    GameObject* o = gameObject();
    if (!o) return;
    for (const PointerEvent& e : in.pointerEvents) {
        Rect rect = UIRect::screenRect(*o, in.screenSize);
        if (e.type == PointerEvent::Press && e.id == m_pointer) letGo();  // its release was lost
        if (e.type == PointerEvent::Press && m_pointer < 0) {
            Vec2 c = rect.center();
            float radius = std::min(rect.w, rect.h) * 0.5f;
            float dx = e.position.x - c.x, dy = e.position.y - c.y;
            const bool onStick = dx * dx + dy * dy <= radius * radius &&
                                 pressLandsOn(*this, e.position, in.screenSize);
            if (!onStick && !(followsThumb && comeToThumb(e.position, in.screenSize))) continue;
            rect = UIRect::screenRect(*o, in.screenSize);
            m_pointer = e.id;
            steer(e.position, rect);
        } else if (e.type == PointerEvent::Move && e.id == m_pointer) {
            steer(e.position, rect);
        } else if (e.type == PointerEvent::Release && e.id == m_pointer) {
            letGo();
        }
    }
}

bool TouchStick::comeToThumb(Vec2 p, Vec2 screen) {
    GameObject* area = zone.get();
    World* w = worldOf(*this);
    auto* r = getComponent<UIRect>();
    if (!area || !w || !r || !area->activeInHierarchy()) return false;
    if (!UIRect::screenRect(*area, screen).contains(p)) return false;
    // The zone itself is not drawn: it takes presses where no widget is.
    const GameObject* top = touch::topmostWidgetAt(*w, p, screen);
    if (top && top != gameObject() && !top->isChildOf(gameObject())) return false;
    // The stick's centre goes under the thumb, as far as the stick stays on the screen.
    const Rect now = UIRect::screenRect(*gameObject(), screen);
    const float half = std::min(now.w, now.h) * 0.5f;
    const Vec2 to{clampf(p.x, half, std::max(half, screen.x - half)),
                  clampf(p.y, half, std::max(half, screen.y - half))};
    const float scale = screen.y / kUIReferenceHeight;
    const Vec2 shift = (to - now.center()) * (1.0f / scale);
    if (!m_moved) {
        m_homeMin = r->offsetMin;
        m_homeMax = r->offsetMax;
    }
    m_moved = true;
    r->offsetMin = r->offsetMin + shift;
    r->offsetMax = r->offsetMax + shift;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Look area

void TouchLookArea::describe(ClassBuilder<TouchLookArea>& b) {
    b.field("degreesPerPixel", &TouchLookArea::degreesPerPixel);
}

void TouchLookArea::onEnable() {
    if (World* w = worldOf(*this)) m_hook.attach<&TouchLookArea::readPointers>(*w, this);
}

void TouchLookArea::onDisable() {
    m_hook.detach();
    m_pointer = -1;
}

void TouchLookArea::readPointers() {
    InputState& in = Input::state();
    GameObject* o = gameObject();
    World* w = worldOf(*this);
    if (!o || !w) return;
    for (const PointerEvent& e : in.pointerEvents) {
        if (e.type == PointerEvent::Press && e.id == m_pointer) m_pointer = -1;  // release lost
        if (e.type == PointerEvent::Press && m_pointer < 0) {
            // The area itself is not drawn: it takes presses where no widget is.
            if (!UIRect::screenRect(*o, in.screenSize).contains(e.position)) continue;
            const GameObject* top = touch::topmostWidgetAt(*w, e.position, in.screenSize);
            if (top && top != o && !top->isChildOf(o)) continue;
            m_pointer = e.id;
            m_last = e.position;
        } else if (e.type == PointerEvent::Move && e.id == m_pointer) {
            Vec2 d = e.position - m_last;
            m_last = e.position;
            in.addLook(d * degreesPerPixel, in.lookTuning.touch);
        } else if (e.type == PointerEvent::Release && e.id == m_pointer) {
            m_pointer = -1;
        }
    }
}

}  // namespace sg
