#pragma once
// What the player's devices did this frame: keys, pointer (mouse or touch) presses and moves,
// look movement and the on-screen walking stick. Window mode fills it from SDL events; headless
// runs and the scenario driver fill it by hand. The game reads it through Input::state().

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace sg {

enum class Key : int32_t {
    Unknown = 0,
    W,
    A,
    S,
    D,
    E,
    T,
    P,
    R,
    Q,
    Space,
    Escape,
    Shift,
    F12,
    Enter,
    Backspace,
    Up,  ///< the arrow keys
    Down,
    Left,
    Right,
    Count
};

/// How fast looking turns the view, set from the player's settings: the mouse and the touch
/// look area each have their own speed (1 = the game's normal speed), and the vertical look can
/// be turned round (dragging or moving the mouse up then looks down).
struct LookTuning {
    float mouse = 1.0f;
    float touch = 1.0f;
    bool invertY = false;
};

/// Degrees of turn per pixel of mouse movement during mouse look, at speed 1.
constexpr float kMouseDegreesPerPixel = 0.15f;

/// A pointer event in screen pixels (y down). Mouse is pointer id 0; touches use their own ids.
struct PointerEvent {
    enum Type : int32_t { Press, Move, Release } type = Press;
    int32_t id = 0;
    Vec2 position;
    bool overUi = false;  ///< the UI took it (a widget was under the pointer)
};

class InputState {
public:
    void beginFrame() {
        m_pressed.fill(false);
        m_released.fill(false);
        pointerEvents.clear();
        lookDelta = {};
        mouseDelta = {};
    }
    void setKey(Key k, bool down) {
        auto i = static_cast<size_t>(k);
        if (down && !m_held[i]) m_pressed[i] = true;
        if (!down && m_held[i]) m_released[i] = true;
        m_held[i] = down;
    }
    /// A key press that goes down and up within one frame (an on-screen control, a script).
    void tapKey(Key k) {
        auto i = static_cast<size_t>(k);
        m_pressed[i] = true;
    }
    bool held(Key k) const { return m_held[static_cast<size_t>(k)]; }
    bool pressed(Key k) const { return m_pressed[static_cast<size_t>(k)]; }
    bool released(Key k) const { return m_released[static_cast<size_t>(k)]; }
    /// A turn of `degrees` from a device whose speed setting is `speed`: scaled, and turned
    /// round vertically when the player asked for an inverted look.
    void addLook(Vec2 degrees, float speed) {
        lookDelta.x += degrees.x * speed;
        lookDelta.y += degrees.y * speed * (lookTuning.invertY ? -1.0f : 1.0f);
    }
    /// The mouse moved `pixels` while mouse look is on.
    void addMouseLook(Vec2 pixels) {
        mouseDelta = mouseDelta + pixels;
        addLook(pixels * kMouseDegreesPerPixel, lookTuning.mouse);
    }
    void releaseAll() {
        for (size_t i = 0; i < m_held.size(); ++i)
            if (m_held[i]) {
                m_held[i] = false;
                m_released[i] = true;
            }
    }

    std::vector<PointerEvent> pointerEvents;  ///< this frame, in order
    Vec2 lookDelta;   ///< degrees to turn this frame (mouse look or the touch look area)
    Vec2 mouseDelta;  ///< raw pointer movement in pixels, this frame ("Mouse X"/"Mouse Y" axes)
    Vec2 moveAxis;    ///< on-screen walking stick, -1..1 on each axis (x right, y forward)
    Vec2 screenSize{1280, 720};
    bool pointerLocked = false;  ///< mouse look is on (window mode)
    LookTuning lookTuning;       ///< kept from frame to frame

private:
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    std::array<bool, kKeys> m_held{};
    std::array<bool, kKeys> m_pressed{};
    std::array<bool, kKeys> m_released{};
};

namespace Input {
InputState& state();
}  // namespace Input

}  // namespace sg
