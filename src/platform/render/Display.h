#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context and the ImGui context, the
// event pump that fills InputState, and the frame (3D scene, world text, screen UI).
//
// Each frame the app calls, in this order:
//   pumpEvents(input) -> world.tick(dt) -> render(world) -> [saveScreenshot(path)] -> present()
// render() runs the whole ImGui frame itself (NewFrame ... Render); nothing else may call ImGui.
// Button presses and slider drags act inside pumpEvents (before the world ticks); text field
// edits are handed over at the end of render().
//
// Desktop controls:
//   left button      press, drag and click UI and world (PointerEvent id 0, overUi when a widget
//                    or a visible panel is under it)
//   right button     hold to look around (the cursor hides; lookDelta/mouseDelta are filled)
//   Tab              toggles mouse look on and off; while on, the left button clicks at the
//                    screen centre (overUi false). Escape or losing focus turns it off.
//   game code        may set InputState::pointerLocked = false (or true) between frames to end
//                    (or start) mouse look; the pump takes it up at the start of the next frame.
// Touch: every finger is a PointerEvent with id = finger id + 1, positions in pixels.
// lookDelta is in degrees, 0.15 per pixel times the player's mouse speed (InputState::addMouseLook;
// an inverted look turns y round): x adds to yaw (right is positive), y adds to pitch
// (down is positive, as a rotation about +x turns +z downwards).

#include <memory>
#include <optional>
#include <string>

#include "platform/input/InputState.h"
#include "platform/math/Math.h"
#include "platform/render/RenderScale.h"

struct SDL_Window;

namespace sg {

class InputState;
class World;
class SceneRenderer;
class UiRenderer;
struct FrameScene;

class Display {
public:
    /// Opens the window; nullptr with the reason in `error` when there is no display, SDL's
    /// video cannot start, or no OpenGL 3.3 core context can be made.
    static std::unique_ptr<Display> create(int width, int height, const std::string& title,
                                           std::string& error);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    /// Size of the drawable area in pixels (the UI and input coordinates).
    Vec2 size() const;
    /// Reads this frame's events into `state` (calls state.beginFrame() first). False once the
    /// window was closed.
    bool pumpEvents(InputState& state);
    /// A pointer event from elsewhere (a script's finger) meets the UI as a finger's would:
    /// presses what is there; true when the UI took it.
    bool uiPointer(PointerEvent::Type type, int32_t id, Vec2 position);
    /// Draws one frame of the live scenes into the back buffer.
    void render(World& world);
    /// Shows the drawn frame.
    void present();
    /// Writes the last drawn frame as a PNG (call between render and present); false with a log
    /// line when it cannot.
    bool saveScreenshot(const std::string& path);
    /// The resolution of the 3D scene: a fixed share of the window's (0.5..1), or automatic
    /// (nothing; the default), and how its point lights are summed; see RenderScale.
    void setRenderScale(std::optional<float> fixed,
                        RenderScale::Lighting lighting = RenderScale::Lighting::Automatic);

private:
    enum class Look { Off, Held, Toggled };
    Display() = default;
    bool init(int width, int height, const std::string& title, std::string& error);
    void setLook(Look look);
    void countFrame();
    /// The offscreen target the scene is drawn into below full resolution; false (and the
    /// scene drawn at full resolution) when it cannot be made.
    bool offscreenTarget(int width, int height);
    void makeShapesTexture();
    void returnFreedMemory();
    void releaseOffscreen();

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_sdlVideo = false;
    bool m_imgui = false, m_imguiSdl = false, m_imguiGl = false;
    std::unique_ptr<SceneRenderer> m_scene;
    std::unique_ptr<UiRenderer> m_ui;
    std::unique_ptr<FrameScene> m_frame;
    Look m_look = Look::Off;
    bool m_typing = false;
    bool m_presented = true;
    bool m_countStats = false;
    int m_framesSinceTrim = 0;
    RenderScale m_renderScale;
    unsigned m_fbo = 0, m_fboColor = 0, m_fboDepth = 0;
    unsigned m_shapesTexture = 0;  ///< the HUD's rounded shapes (UiRenderer::corners)
    int m_fboWidth = 0, m_fboHeight = 0;
    bool m_offscreenFailed = false;
    unsigned long long m_lastRenderTicks = 0;
    double m_scaleSum = 0.0;
    float m_lowestScale = 1.0f;
    long m_scaledFrames = 0;
    long m_vertexLitFrames = 0;
    struct Totals {
        long frames = 0, sceneDraws = 0, uiDraws = 0, triangles = 0, instances = 0, culled = 0;
    } m_totals;
};

}  // namespace sg
