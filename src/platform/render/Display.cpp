/*
 * Opens an SDL window with an OpenGL context and carries each frame through it: pumpEvents turns
 * SDL events into InputState, render draws the world and the ImGui interface, present swaps the
 * buffers. init builds up in layers and sets a flag or handle for each, which the destructor
 * checks to undo just what was reached. m_look decides whether the mouse turns the view or works
 * the UI. The scene may go through a smaller offscreen target, while the UI is drawn at window
 * size. m_presented tells saveScreenshot which buffer holds the latest frame.
 */
#include "platform/render/Display.h"

#include <SDL.h>
#include <imgui.h>

#include "imgui_impl_opengl3.h"
#include "imgui_impl_sdl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#if defined(__linux__)
#include <sched.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#endif
#include <filesystem>
#include <vector>

#include "platform/input/InputState.h"
#include "platform/log/Log.h"
#include "platform/object/World.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlProfile.h"
#include "platform/render/PageTextInput.h"
#include "platform/render/RoundShapes.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/UiRenderer.h"
#include "platform/scene/Camera.h"

namespace sg {

namespace {

// Scancodes name positions on the keyboard, so WASD stays under the same fingers on any layout.
// Both Shift keys give one Key, as do Return and keypad Enter; a key not listed gives Unknown,
// which pumpEvents drops.
Key keyFor(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_E:
            return Key::E;
        case SDL_SCANCODE_T:
            return Key::T;
        case SDL_SCANCODE_P:
            return Key::P;
        case SDL_SCANCODE_R:
            return Key::R;
        case SDL_SCANCODE_Q:
            return Key::Q;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return Key::Shift;
        case SDL_SCANCODE_F12:
            return Key::F12;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        default:
            return Key::Unknown;
    }
}

/// Keys that type into a text field; the game does not see them go down while one is focused.
bool typesText(Key k) {
    // Arrows, Enter and Backspace count as typing too. Escape, Shift and F12 still reach the game
    // while a field has focus.
    return k != Key::Escape && k != Key::Shift && k != Key::F12 && k != Key::Unknown;
}

/// Mesa's software rasteriser starts one thread per core it may use. The game's own thread
/// mostly waits for them at the end of a frame, so one more raster thread than there are cores
/// keeps every core busy (on two cores: about a tenth off the frame). A value the player set
/// stays.
void setRasterThreads() {
#if defined(__linux__) && !defined(__ANDROID__)
    // The affinity mask counts the cores this process may run on, which can be fewer than the
    // machine has. Four allowed cores give 5 threads; from 15 cores up the result stays at 16. If
    // the mask cannot be read, the variable is left alone.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return;
    const int threads = std::min(CPU_COUNT(&set) + 1, 16);
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
#endif
}

// Checks just that one of the variables exists, not that a server answers. SDL_VIDEODRIVER counts
// because it can name a driver that needs no server. Other platforms answer true and leave a
// failure to SDL.
bool hasDisplayServer() {
#if defined(__linux__) && !defined(__ANDROID__)
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") ||
           std::getenv("SDL_VIDEODRIVER");
#else
    return true;
#endif
}

}  // namespace

// When init fails, the half-built Display is destroyed on return and its destructor undoes the
// steps that succeeded; error then holds the reason.
std::unique_ptr<Display> Display::create(int width, int height, const std::string& title,
                                         std::string& error) {
    std::unique_ptr<Display> d(new Display());
    if (!d->init(width, height, title, error)) return nullptr;
    return d;
}

bool Display::init(int width, int height, const std::string& title, std::string& error) {
    if (!hasDisplayServer()) {
        error = "no display: $DISPLAY is not set";
        return false;
    }
    // Has to come before the GL context, because the rasteriser reads the variable when it starts
    // up.
    setRasterThreads();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video could not start: ") + SDL_GetError();
        return false;
    }
    // Set only after SDL has started, so the destructor does not shut down a subsystem this object
    // never began. m_imgui, m_imguiSdl and m_imguiGl work the same way.
    m_sdlVideo = true;
    // SDL reads these attributes when it creates the window and the context, so setting them any
    // later would have no effect on either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, glprofile::kMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, glprofile::kMinor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        glprofile::kEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!m_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        error = std::string("no ") + glprofile::kName + " context: " + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    // In the page the browser's animation frame paces the frames (the app's main loop).
    if (!glprofile::kEs && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    // Needs the context made current above; the gl:: calls all come after it.
    if (!gl::load(error)) return false;
    GLint major = 0, minor = 0;
    gl::GetIntegerv(GL_MAJOR_VERSION, &major);
    gl::GetIntegerv(GL_MINOR_VERSION, &minor);
    // Versions are compared as one number: 3.2 becomes 32 and is refused where 3.3, or 33, is
    // required. If the queries fail, both values stay 0 and the context is refused as well.
    if (major * 10 + minor < glprofile::kMajor * 10 + glprofile::kMinor) {
        error = std::string("no ") + glprofile::kName + " context (got " + std::to_string(major) +
                "." + std::to_string(minor) + ")";
        return false;
    }
    // GetString can return null, and a std::string must not be built from that, hence the question
    // mark.
    auto str = [](GLenum e) {
        const GLubyte* s = gl::GetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    log::info("OpenGL " + str(GL_VERSION) + " on " + str(GL_RENDERER));

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    m_imgui = true;
    ImGuiIO& io = ImGui::GetIO();
    // Null names stop ImGui from writing its settings and log files into the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::GetStyle().AntiAliasedFill = true;
    if (!ImGui_ImplSDL2_InitForOpenGL(m_window, m_context)) {
        error = "ImGui could not use the window";
        return false;
    }
    m_imguiSdl = true;
    if (!ImGui_ImplOpenGL3_Init(glprofile::kGlslVersion)) {
        error = "ImGui could not use OpenGL";
        return false;
    }
    m_imguiGl = true;

    m_ui = std::make_unique<UiRenderer>();
    // The fonts must be in the atlas before CreateDeviceObjects below, which uploads it as a
    // texture.
    m_ui->prepareFonts(size().y);
    if (!ImGui_ImplOpenGL3_CreateDeviceObjects()) {
        error = "ImGui could not make its GL objects";
        return false;
    }
    // The font atlas lives in its texture now; its CPU copies (5 MB) are made again if needed.
    ImGui::GetIO().Fonts->ClearTexData();
    // Unlike the steps around it, this one cannot fail init: without the texture the shapes are
    // drawn as polygons.
    makeShapesTexture();
    m_scene = std::make_unique<SceneRenderer>();
    if (!m_scene->init(error)) return false;
    m_frame = std::make_unique<FrameScene>();
    // SG_RENDER_STATS=1: the draws and triangles per frame are logged when the window closes.
    if (const char* v = std::getenv("SG_RENDER_STATS")) m_countStats = *v && *v != '0';
    // Text input (and the on-screen keyboard on phones) only while a field is focused.
    SDL_StopTextInput();
    return true;
}

// Takes down what init managed to build, skipping layers it never reached. GL objects and the
// ImGui backends go before the GL context they use, the context before its window, and SDL last.
Display::~Display() {
    if (m_countStats && m_totals.frames > 0) {
        const double n = static_cast<double>(m_totals.frames);
        char buf[256];
        std::snprintf(
            buf, sizeof buf,
            "render stats: %ld frames; per frame %.1f scene draws, %.1f UI draws, %.0f "
            "triangles, %.1f meshes drawn, %.1f out of view",
            m_totals.frames, static_cast<double>(m_totals.sceneDraws) / n,
            static_cast<double>(m_totals.uiDraws) / n, static_cast<double>(m_totals.triangles) / n,
            static_cast<double>(m_totals.instances) / n, static_cast<double>(m_totals.culled) / n);
        log::info(buf);
    }
    // Reported for automatic scaling alone, as a fixed scale has nothing to tell. The frame count
    // is checked because the mean and the percentage divide by it.
    if (m_scaledFrames > 0 && m_renderScale.automatic()) {
        char buf[128];
        std::snprintf(
            buf, sizeof buf,
            "render scale: mean %.2f, lowest %.2f over %ld frames; lights per vertex "
            "in %.0f%% of them",
            m_scaleSum / static_cast<double>(m_scaledFrames), static_cast<double>(m_lowestScale),
            m_scaledFrames,
            100.0 * static_cast<double>(m_vertexLitFrames) / static_cast<double>(m_scaledFrames));
        log::info(buf);
    }
    // GL deletes act on whichever context is current, so this window's own is selected before
    // anything is released.
    if (m_context && m_window) SDL_GL_MakeCurrent(m_window, m_context);
    if (m_context) releaseOffscreen();
    m_scene.reset();  // GL objects go while the context lives
    if (m_context && m_shapesTexture) gl::DeleteTextures(1, &m_shapesTexture);
    if (m_imguiGl) ImGui_ImplOpenGL3_Shutdown();
    if (m_imguiSdl) ImGui_ImplSDL2_Shutdown();
    if (m_imgui) ImGui::DestroyContext();
    m_ui.reset();
    if (m_look != Look::Off) SDL_SetRelativeMouseMode(SDL_FALSE);
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Measured in pixels of the drawable, the unit that the viewports and the screenshot need.
Vec2 Display::size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// SDL and ImGui are touched only when look goes from off to on or back; a change between Held and
// Toggled just updates m_look.
void Display::setLook(Look look) {
    if (look == m_look) return;
    bool wasOn = m_look != Look::Off;
    m_look = look;
    bool on = look != Look::Off;
    if (on != wasOn) {
        SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
        ImGuiIO& io = ImGui::GetIO();
        if (on) {
            // ImGui would otherwise keep hovering widgets under a hidden pointer, and its SDL
            // backend could bring the cursor back.
            io.ConfigFlags |= ImGuiConfigFlags_NoMouse | ImGuiConfigFlags_NoMouseCursorChange;
            // Mouse releases bypass the UI while look is on, so a press it has already begun would
            // never end.
            m_ui->cancelPointers();
        } else {
            io.ConfigFlags &= ~(ImGuiConfigFlags_NoMouse | ImGuiConfigFlags_NoMouseCursorChange);
        }
    }
}

// Starts a new input frame, brings mouse look and text input in line with what the last frame
// left, then empties the SDL queue. Returns false once a quit or close event was seen; the events
// behind it are still handled.
bool Display::pumpEvents(InputState& state) {
    state.beginFrame();
    ImGuiIO& io = ImGui::GetIO();
    // Game code may have ended (or started) mouse look since the last frame.
    if (!state.pointerLocked && m_look != Look::Off) setLook(Look::Off);
    // Toggled rather than Held, so that letting go of the right button does not end a look that
    // the game asked for.
    if (state.pointerLocked && m_look == Look::Off) setLook(Look::Toggled);

    // ImGui worked this out during its last frame, so a focus change is noticed here one frame
    // later. The value then holds for the whole event loop, and SDL and the page are told only
    // when it changes.
    bool typing = io.WantTextInput;
    if (typing != m_typing) {
        pagetext::setActive(typing);
        if (typing) {
            SDL_StartTextInput();
            // Keys held when the field took focus must not keep the player walking.
            for (int k = 1; k < static_cast<int>(Key::Count); ++k)
                if (typesText(static_cast<Key>(k))) state.setKey(static_cast<Key>(k), false);
        } else {
            SDL_StopTextInput();
        }
        m_typing = typing;
    }

    Vec2 screen = size();
    Vec2 centre = screen * 0.5f;
    bool open = true;
    SDL_Event e;
    // Queues an event for the game. Callers pass the UI's answer as the last argument, so the UI
    // has handled the event before the game sees it.
    auto pointer = [&](PointerEvent::Type type, int32_t id, Vec2 p, bool ui) {
        PointerEvent pe;
        pe.type = type;
        pe.id = id;
        pe.position = p;
        pe.overUi = ui;
        state.pointerEvents.push_back(pe);
    };
    while (SDL_PollEvent(&e)) {
        bool mouse = e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN ||
                     e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEWHEEL;
        // While look is on, mouse events are kept from ImGui; keys, text and window events still
        // go through.
        if (!(mouse && m_look != Look::Off)) ImGui_ImplSDL2_ProcessEvent(&e);
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // The key-up events may go to another window from now on, so held keys are let
                    // go here; otherwise the player would walk on. The look and any UI press end
                    // for the same reason.
                    state.releaseAll();
                    setLook(Look::Off);
                    m_ui->cancelPointers();
                } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
                    m_ui->setMousePosition({}, false);
                } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    open = false;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                bool down = e.type == SDL_KEYDOWN;
                // Auto-repeat is not a new press for the game. ImGui has already received the
                // event above, so holding Backspace still repeats in a text field.
                if (down && e.key.repeat) break;
                SDL_Scancode sc = e.key.keysym.scancode;
                // Tab ends either kind of look, or starts a toggled one. While typing it falls
                // through to keyFor, which does not know it, and so never reaches the game.
                if (down && sc == SDL_SCANCODE_TAB && !typing) {
                    setLook(m_look == Look::Off ? Look::Toggled : Look::Off);
                    break;
                }
                Key k = keyFor(sc);
                if (k == Key::Unknown) break;
                // There is no break here: the same Escape press ends the look and is also passed
                // to the game.
                if (down && k == Key::Escape) setLook(Look::Off);
                // Only presses are held back. Releases pass even while typing, so a key cannot
                // stay down in InputState because a field took focus.
                if (down && typing && typesText(k)) break;
                state.setKey(k, down);
                break;
            }
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers come on their own
                // With look on, only the relative motion counts; no pointer event is queued and
                // the UI is not told.
                if (m_look != Look::Off) {
                    state.addMouseLook(
                        {static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)});
                    break;
                }
                Vec2 p{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
                m_ui->setMousePosition(p, true);
                // Id 0 stands for the mouse; fingers start at 1.
                pointer(PointerEvent::Move, 0, p, m_ui->pointer(PointerEvent::Move, 0, p));
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // SDL also makes mouse events out of touches; without this check one tap would
                // press twice.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // The right button starts a look only from Off and ends only a Held one, so
                // clicking it during a Toggled look changes nothing.
                if (e.button.button == SDL_BUTTON_RIGHT) {
                    if (down && m_look == Look::Off) setLook(Look::Held);
                    if (!down && m_look == Look::Held) setLook(Look::Off);
                    break;
                }
                if (e.button.button != SDL_BUTTON_LEFT) break;
                auto type = down ? PointerEvent::Press : PointerEvent::Release;
                if (m_look != Look::Off) {
                    pointer(type, 0, centre, false);  // the crosshair clicks
                    break;
                }
                Vec2 p{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
                m_ui->setMousePosition(p, true);
                pointer(type, 0, p, m_ui->pointer(type, 0, p));
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                auto type = e.type == SDL_FINGERDOWN ? PointerEvent::Press
                            : e.type == SDL_FINGERUP ? PointerEvent::Release
                                                     : PointerEvent::Move;
                // The shift by one keeps finger 0 apart from the mouse: it becomes id 1, and
                // finger 3 becomes id 4.
                auto id = static_cast<int32_t>(e.tfinger.fingerId + 1);
                // SDL gives touch positions as fractions of the window, so x = 0.5 on a 1280 pixel
                // wide screen becomes 640.
                Vec2 p{e.tfinger.x * screen.x, e.tfinger.y * screen.y};
                pointer(type, id, p, m_ui->pointer(type, id, p));
                break;
            }
            default:
                break;
        }
    }
    // Tells the game the state reached after these events. If game code changes it before the next
    // call, the comparison at the top of this method notices and switches the look to match.
    state.pointerLocked = m_look != Look::Off;
    state.screenSize = size();
    return open;
}

// Hands the event to the UI alone; nothing is queued in an InputState.
bool Display::uiPointer(PointerEvent::Type type, int32_t id, Vec2 position) {
    return m_ui->pointer(type, id, position);
}

// Builds the UI's draw lists first, then draws the scene, then draws those lists over it. Without
// a camera the frame is a plain background with the canvases on top.
void Display::render(World& world) {
    Vec2 s = size();
    m_frame->collect(world);
    Camera* camera = m_frame->camera;

    // A changed font atlas needs a new texture. This happens before NewFrame because ImGui locks
    // the atlas while a frame is being built.
    if (m_ui->prepareFonts(s.y)) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
        ImGui::GetIO().Fonts->ClearTexData();
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (camera) m_ui->drawWorldText(*m_frame, *camera, s);
    m_ui->drawCanvases(*m_frame, s);
    // This only completes the draw lists; they reach GL in RenderDrawData, after the scene.
    ImGui::Render();

    // The time since the last frame began sets the scene's resolution for this one.
    const unsigned long long ticks = SDL_GetPerformanceCounter();
    // The first frame has no earlier one to measure from. Later times run from one render to the
    // next, so they include present and the game's own work between them.
    if (m_lastRenderTicks != 0)
        m_renderScale.frame(static_cast<double>(ticks - m_lastRenderTicks) /
                            static_cast<double>(SDL_GetPerformanceFrequency()));
    m_lastRenderTicks = ticks;
    const float k = m_renderScale.scale();
    m_scene->setVertexLighting(m_renderScale.vertexLighting());
    const int w = static_cast<int>(s.x), h = static_cast<int>(s.y);
    // At scale 0.75 a 1280 by 720 window gives a 960 by 540 scene. The lower limit of 1 keeps a
    // tiny window from asking for an empty target.
    const int sw = std::max(1, static_cast<int>(std::lround(s.x * k)));
    const int sh = std::max(1, static_cast<int>(std::lround(s.y * k)));
    // The target is requested last, so none is made without a camera or at full scale. If it
    // cannot be had, the scene is drawn straight into the window.
    const bool offscreen = camera && k < 0.999f && offscreenTarget(sw, sh);
    // A frame drawn straight into the window counts as 1, whatever scale was asked for, so the
    // report shows what was really drawn.
    m_scaleSum += offscreen ? k : 1.0f;
    m_scaledFrames += 1;
    if (m_renderScale.vertexLighting()) m_vertexLitFrames += 1;
    m_lowestScale = std::min(m_lowestScale, offscreen ? k : 1.0f);

    gl::BindFramebuffer(GL_FRAMEBUFFER, offscreen ? m_fbo : 0);
    gl::Viewport(0, 0, offscreen ? sw : w, offscreen ? sh : h);
    Color clear = camera ? camera->clearColor : Color::rgb(24, 26, 32);
    gl::ClearColor(clear.r, clear.g, clear.b, 1.0f);
    // glClear leaves depth untouched while depth writes are off, so they are turned on in case
    // earlier drawing disabled them.
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The last argument needs lighting that is not per vertex, and either a direct draw or a scale
    // of at least 0.8: offscreen at 0.75 it is false.
    if (camera)
        m_scene->draw(*m_frame, *camera, offscreen ? Vec2{float(sw), float(sh)} : s,
                      (!offscreen || k >= 0.8f) && !m_renderScale.vertexLighting());
    if (offscreen) {
        // Stretched to the window; the HUD is then drawn over it at full resolution.
        gl::Disable(GL_SCISSOR_TEST);
        // Only colour is copied, since the UI does not need the scene's depth. GL_LINEAR is
        // allowed for colour alone; a depth or stencil blit must use GL_NEAREST.
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl::BlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::Viewport(0, 0, w, h);
    }
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    countFrame();
    returnFreedMemory();

    m_ui->applyTextEdits();
    m_frame->clear();  // holds pointers into the world; not kept past the frame
    // The new frame is in the back buffer until present is called, and saveScreenshot has to read
    // it from there.
    m_presented = false;
}

// Replaces the whole RenderScale, dropping whatever the old one had measured. The lighting mode is
// set afterwards because the assignment would overwrite it.
void Display::setRenderScale(std::optional<float> fixed, RenderScale::Lighting lighting) {
    m_renderScale = fixed ? RenderScale(*fixed) : RenderScale();
    m_renderScale.setLighting(lighting);
}

// Returns true when m_fbo is ready at exactly this size. The same size reuses it; any other, say
// 960 by 540 after 1280 by 720, builds a new one. The caller binds it, as building leaves the
// window's framebuffer bound.
bool Display::offscreenTarget(int width, int height) {
    if (m_offscreenFailed) return false;
    if (m_fbo && m_fboWidth == width && m_fboHeight == height) return true;
    releaseOffscreen();
    gl::GenFramebuffers(1, &m_fbo);
    gl::GenRenderbuffers(1, &m_fboColor);
    gl::GenRenderbuffers(1, &m_fboDepth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, m_fboColor);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl::BindRenderbuffer(GL_RENDERBUFFER, m_fboDepth);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl::BindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_fboColor);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                m_fboDepth);
    const GLenum status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log::warn("render: no offscreen target (status " + std::to_string(status) +
                  "); the scene stays at full resolution");
        releaseOffscreen();
        // Remembered so that later frames return at the first check instead of trying, and
        // warning, again.
        m_offscreenFailed = true;
        return false;
    }
    m_fboWidth = width;
    m_fboHeight = height;
    return true;
}

// Builds the corner atlas in memory, uploads it, frees the memory copy and gives the UI the
// texture. Needs m_ui and a current context.
void Display::makeShapesTexture() {
    // Sampled texel for texel (each disc is drawn near its own size): no filtering, which the
    // software rasteriser would pay for at every pixel of every panel and button.
    roundshapes::CornerAtlas& corners = m_ui->corners();
    corners.build();
    gl::GenTextures(1, &m_shapesTexture);
    gl::BindTexture(GL_TEXTURE_2D, m_shapesTexture);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are packed without padding. With the default alignment of 4, a one-byte-per-texel row
    // of width 101 would be read as 104 bytes and the image would slant.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Outside a template both branches are still compiled, so each must build on every platform.
    if constexpr (glprofile::kEs) {
        // WebGL has no swizzle: white texels with the coverage as alpha.
        std::vector<uint8_t> rgba(corners.coverage().size() * 4, 255);
        for (size_t i = 0; i < corners.coverage().size(); ++i)
            rgba[i * 4 + 3] = corners.coverage()[i];
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, corners.width(), corners.height(), 0, GL_RGBA,
                       GL_UNSIGNED_BYTE, rgba.data());
    } else {
        // One byte a texel, read as white with it as alpha (a quarter of the memory).
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, corners.width(), corners.height(), 0, GL_RED,
                       GL_UNSIGNED_BYTE, corners.coverage().data());
        // The swizzle gives shaders the same values as the RGBA version: a coverage of 128 reads
        // as white with alpha of about 0.5.
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    // Back to GL's default, which other uploads may count on.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    corners.release();
    // GL keeps an error until it is asked for, so one check covers the calls above. On failure
    // setTexture is not reached.
    if (gl::GetError() != GL_NO_ERROR || !m_shapesTexture) {
        log::warn("UI: no texture for the rounded shapes; drawn as polygons");
        return;
    }
    // ImTextureID is handled as a pointer here, so the GL name is widened to pointer size before
    // the cast.
    corners.setTexture(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(m_shapesTexture)));
}

// Can be called with no target, as zero handles are skipped. Clearing the handles and sizes makes
// offscreenTarget build anew. Needs the context current.
void Display::releaseOffscreen() {
    if (m_fbo) gl::DeleteFramebuffers(1, &m_fbo);
    if (m_fboColor) gl::DeleteRenderbuffers(1, &m_fboColor);
    if (m_fboDepth) gl::DeleteRenderbuffers(1, &m_fboDepth);
    m_fbo = m_fboColor = m_fboDepth = 0;
    m_fboWidth = m_fboHeight = 0;
}

void Display::returnFreedMemory() {
#if defined(__GLIBC__)
    constexpr int kTrimAfterFrames = 120;
    // The software renderer compiles its programs in the first frames of a scene, and what the
    // compiler freed stays with the process, scattered through its heap. Handed back once the
    // frames have settled.
    if (m_framesSinceTrim > kTrimAfterFrames) return;
    // The heap is trimmed once, when the counter reaches 120. The next call raises it to 121, and
    // after that the check above returns early, so the counter stops growing.
    if (++m_framesSinceTrim == kTrimAfterFrames) malloc_trim(0);
#endif
}

// Has to run after the scene is drawn and ImGui::Render is done, since it reads the results of
// both. UI draws are counted as ImGui commands: two lists with 3 and 5 commands add 8.
void Display::countFrame() {
    if (!m_countStats) return;
    const SceneRenderer::Stats& st = m_scene->lastStats();
    m_totals.frames += 1;
    m_totals.sceneDraws += st.drawCalls;
    m_totals.triangles += st.triangles;
    m_totals.instances += st.instances;
    m_totals.culled += st.culled;
    if (const ImDrawData* dd = ImGui::GetDrawData())
        for (int i = 0; i < dd->CmdListsCount; ++i)
            m_totals.uiDraws += dd->CmdLists[i]->CmdBuffer.Size;
}

void Display::present() {
    SDL_GL_SwapWindow(m_window);
    m_presented = true;
}

// Reads the latest frame from the window and writes it as a PNG, before or after present. False
// means that reading or writing failed, with the reason in the log.
bool Display::saveScreenshot(const std::string& path) {
    Vec2 s = size();
    int w = static_cast<int>(s.x), h = static_cast<int>(s.y);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    // Clears errors left by earlier calls, so the check after ReadPixels speaks for this
    // screenshot alone.
    while (gl::GetError() != GL_NO_ERROR) {
    }
    // The buffer holds exactly 3 bytes per pixel. With the default alignment of 4, a row 1278
    // pixels wide would take 3836 bytes instead of 3834 and the read would run past the end.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadBuffer(m_presented ? GL_FRONT : GL_BACK);
    gl::ReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    if (GLenum err = gl::GetError(); err != GL_NO_ERROR) {
        log::error("screenshot failed: glReadPixels error " + std::to_string(err));
        return false;
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent to create. An error in ec is not looked at, because writing
    // the file would then fail and give the reason.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string error;
    // GL returns the bottom row first, which is the order this writer expects.
    if (!writePngBottomUp(path, w, h, pixels, error)) {
        log::error("screenshot failed: " + error);
        return false;
    }
    log::info("screenshot written: " + path);
    return true;
}

}  // namespace sg
