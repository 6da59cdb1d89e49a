#pragma once
// The screen UI's side of a pointer without a window, for the scenario driver's scripted
// fingers: the rules of the window's UI (UiRenderer::pointer) on the UI model alone. A press
// lands on the top-most widget (touch::topmostWidgetAt, the renderer's own rule); a button
// pressed and released on it is clicked; a slider pressed follows the pointer until it lifts
// (and hears it lift);
// whatever visible widget is under a press keeps it from the world behind.

#include <cstdint>
#include <vector>

#include "platform/input/InputState.h"
#include "platform/math/Ray.h"
#include "platform/object/Ref.h"

namespace sg {

class Component;
class World;

class HeadlessUiPointers {
public:
    explicit HeadlessUiPointers(World& world) : m_world(world) {}

    /// True when the UI takes the event (a widget under the pointer, or one holding it).
    bool pointer(PointerEvent::Type type, int32_t id, Vec2 position, Vec2 screen);

private:
    struct Capture {
        int32_t id;
        Ref<Component> target;  ///< the button or slider pressed
        Rect rect;
    };
    World& m_world;
    std::vector<Capture> m_captures;
};

}  // namespace sg
