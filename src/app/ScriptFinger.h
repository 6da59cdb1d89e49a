#pragma once
// The scenario driver's finger. A scripted tap goes the whole way a player's finger goes: it goes
// down in one frame and lifts in the next, and each of its events meets the screen UI first (the
// window's own UI, or without a window the same rules on the UI model), which presses what is
// there and marks the event as the UI's (overUi) before the game's touch dispatch sees it.

#include <cstdint>
#include <functional>
#include <vector>

#include "app/HeadlessUiPointers.h"
#include "platform/input/InputState.h"

namespace sg {

class GameObject;
class World;

class ScriptFinger {
public:
    /// The window's UI: takes the event and says whether it was the UI's.
    using UiPointer = std::function<bool(PointerEvent::Type, int32_t id, Vec2 position)>;
    /// The finger's pointer id, beside the mouse (0) and the player's fingers (1, 2, ...).
    static constexpr int32_t kId = 1000;

    explicit ScriptFinger(World& world) : m_headless(world) {}
    /// With a window its UI takes the finger's events (without, the UI model's rules do).
    void setUi(UiPointer ui) { m_ui = std::move(ui); }

    /// Puts the finger down at `point` in this frame; it lifts at the next `nextFrame`.
    void tap(Vec2 point);
    /// Puts the finger down at `from` in this frame, moves it to `to` in the next and lifts it
    /// there in the one after.
    void drag(Vec2 from, Vec2 to);
    /// The start of a frame's script step: a finger put down before lifts now (a dragging one
    /// moves first).
    void nextFrame();

private:
    void send(PointerEvent::Type type, Vec2 point);

    UiPointer m_ui;
    HeadlessUiPointers m_headless;
    std::vector<Vec2> m_down;
    std::vector<Vec2> m_dragTo;  ///< where a dragging finger goes next
};

/// Where a script looks or taps at an object in the world: the centre of its box collider when
/// it has one (a shelf's origin is on the floor), else its position.
Vec3 aimPoint(const GameObject& o);
/// Where a finger touches the object on a screen of `screen` pixels: the middle of a screen
/// widget, else the point where the current camera sees its aim point. False when that is off
/// the screen or no camera is there.
bool tapPoint(const GameObject& o, Vec2 screen, Vec2& point);

}  // namespace sg
