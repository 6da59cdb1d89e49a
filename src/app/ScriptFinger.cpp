/*
 * Plays a scripted finger as pointer events spread over frames. What is still owed waits in two
 * lists, which nextFrame must empty before the frame's own taps are added, or a new tap would lift
 * at once.
 */
#include "app/ScriptFinger.h"

#include <utility>

#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Widgets.h"

namespace sg {

void ScriptFinger::tap(Vec2 point) {
    send(PointerEvent::Press, point);
    m_down.push_back(point);
}

void ScriptFinger::drag(Vec2 from, Vec2 to) {
    send(PointerEvent::Press, from);
    m_dragTo.push_back(to);
}

void ScriptFinger::nextFrame() {
    for (Vec2 p : std::exchange(m_down, {})) send(PointerEvent::Release, p);
    // Runs after the releases: a point moved here enters m_down too late for this call, so the
    // lift comes one frame after the move.
    for (Vec2 p : std::exchange(m_dragTo, {})) {
        send(PointerEvent::Move, p);
        m_down.push_back(p);
    }
}

void ScriptFinger::send(PointerEvent::Type type, Vec2 point) {
    InputState& in = Input::state();
    const bool overUi =
        m_ui ? m_ui(type, kId, point) : m_headless.pointer(type, kId, point, in.screenSize);
    in.pointerEvents.push_back({type, kId, point, overUi});
}

Vec3 aimPoint(const GameObject& o) {
    if (auto* box = o.getComponent<BoxCollider>())
        return o.localToWorld().transformPoint(box->center);
    return o.position();
}

bool tapPoint(const GameObject& o, Vec2 screen, Vec2& point) {
    if (o.getComponent<UIRect>()) {
        point = UIRect::screenRect(o, screen).center();
    } else {
        Camera* cam = Camera::current();
        if (!cam) return false;
        Vec3 s = cam->worldToScreenPoint(aimPoint(o), screen);
        // Not in front of the camera, so x and y name no visible spot.
        if (s.z <= 0) return false;
        point = {s.x, s.y};
    }
    return point.x >= 0 && point.y >= 0 && point.x <= screen.x && point.y <= screen.y;
}

}  // namespace sg
