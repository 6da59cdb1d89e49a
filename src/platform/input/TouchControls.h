#pragma once
// On-screen controls for playing by touch, as UI components on widget objects:
//  - TouchKeyButton: a button that raises a key (E, T, P ...) in the frame it is pressed, as the
//    device key would; a click of its Button (a scripted click) raises it too, once per press.
//  - TouchStick: a round walking pad; a finger that goes down on it steers InputState::moveAxis
//    (x right, y forward, length up to 1) until it lifts, and the knob follows the finger. It
//    may also come to the thumb: a finger anywhere in its zone brings the pad under it.
//  - TouchLookArea: an invisible area; a finger dragged across it turns the view
//    (InputState::lookDelta, 0.2 degrees per pixel by default, times the player's touch look
//    speed; InputState::addLook).
// Each reads the frame's pointer events before any component's update, so the walking
// controller and the carry controller see the result in the same frame. A press counts for a
// control only where the control is the top-most widget (a panel drawn over it takes the press);
// each control follows one pointer at a time, so a stick and a look drag can run together.

#include <string>

#include "platform/input/FrameHook.h"
#include "platform/input/InputState.h"
#include "platform/math/Ray.h"
#include "platform/object/Component.h"

namespace sg {

class GameObject;
class World;

namespace touch {
/// The object of the top-most widget at a screen point (the button that owns a pressed label
/// or icon), drawn by the same rules as the UI renderer; nullptr when no widget is there.
const GameObject* topmostWidgetAt(const World& world, Vec2 point, Vec2 screen);
/// The key a name stands for ("E", "T", "P", ...), Key::Unknown for others.
Key keyByName(std::string_view name);
}  // namespace touch

class TouchKeyButton : public Behaviour<TouchKeyButton> {
public:
    SG_COMPONENT(TouchKeyButton);
    static void describe(ClassBuilder<TouchKeyButton>& b);

    std::string key = "E";  ///< the key this button raises

    /// The button's click: raises the key unless the press already did.
    void raise();

    void onEnable() override;
    void onDisable() override;

private:
    void readPointers();
    FrameHook m_hook;
    int32_t m_pointer = -1;  ///< the pointer whose press raised the key, until it lifts
};

class TouchStick : public Behaviour<TouchStick> {
public:
    SG_COMPONENT(TouchStick);
    static void describe(ClassBuilder<TouchStick>& b);

    Ref<GameObject> knob;    ///< follows the finger (a child widget placed at the centre)
    float deadZone = 0.12f;  ///< fraction of the radius that does not move the player
    /// A press anywhere in `zone` (an undrawn area) where no widget is brings the stick under the
    /// thumb, and it steers from there; it goes home again when the thumb lifts.
    bool followsThumb = false;
    Ref<GameObject> zone;

    Vec2 axis() const { return m_axis; }
    bool held() const { return m_pointer >= 0; }

    void onEnable() override;
    void onDisable() override;

private:
    void readPointers();
    void steer(Vec2 point, Rect rect);
    void letGo();
    /// With `followsThumb`: moves the stick under a press in its zone; false when the press is
    /// not the stick's.
    bool comeToThumb(Vec2 point, Vec2 screen);
    FrameHook m_hook;
    int32_t m_pointer = -1;
    Vec2 m_axis;
    Vec2 m_homeMin, m_homeMax;  ///< the offsets of where it stood before it came to the thumb
    bool m_moved = false;
};

class TouchLookArea : public Behaviour<TouchLookArea> {
public:
    SG_COMPONENT(TouchLookArea);
    static void describe(ClassBuilder<TouchLookArea>& b);

    float degreesPerPixel = 0.2f;

    bool held() const { return m_pointer >= 0; }

    void onEnable() override;
    void onDisable() override;

private:
    void readPointers();
    FrameHook m_hook;
    int32_t m_pointer = -1;
    Vec2 m_last;
};

}  // namespace sg
