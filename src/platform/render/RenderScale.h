#pragma once
// How much of the window's resolution the 3D scene is drawn at. On a machine that cannot draw
// the store at full resolution within a frame's time (a software renderer on few cores), the
// scene is drawn smaller and stretched to the window, while the HUD and panels stay sharp; on
// one that can, it stays at full resolution.
//
// Automatic: the mean frame time over each stretch of `kWindow` frames decides. Above the slow
// mark the scale steps down, below the fast mark it steps back up (never above 1), in between it
// stays, so a single slow frame (a scene load, a shader compile) changes nothing. Fixed: a
// scale given on the command line is kept.

#include <optional>

namespace sg {

class RenderScale {
public:
    static constexpr float kMin = 0.5f;
    static constexpr float kStep = 0.05f;
    static constexpr int kWindow = 30;
    /// A frame's budget at 60 frames a second, less a margin, and the mark for stepping back up
    /// (a step up costs about a fifth more pixels: it must fit well within the budget).
    static constexpr double kSlowSeconds = 0.0155;
    static constexpr double kFastSeconds = 0.0105;

    RenderScale() = default;
    /// A fixed scale (clamped to kMin..1).
    explicit RenderScale(float fixed);

    /// Counts one frame that took `seconds` (from one frame's start to the next) and returns the
    /// scale for the next frame.
    float frame(double seconds);
    float scale() const { return m_scale; }
    bool automatic() const { return !m_fixed; }

    /// The scale a command-line text names: "auto" gives nothing (automatic), a number in
    /// 0.5..1 a fixed scale; anything else is refused (false).
    static bool parse(const char* text, std::optional<float>& fixed);

private:
    float m_scale = 1.0f;
    bool m_fixed = false;
    int m_frames = 0;
    double m_seconds = 0.0;
};

}  // namespace sg
