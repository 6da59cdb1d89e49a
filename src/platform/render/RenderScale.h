#pragma once
// How much the 3D scene costs to draw: how its point lights are summed and how much of the
// window's resolution it is drawn at. On a machine that cannot draw the store at full quality
// within a frame's time (a software renderer on few cores), the lights are summed at the
// vertices instead of at every pixel (large surfaces are then drawn in cells, so the lamps'
// light keeps its shape); on a machine that can, nothing changes. With the light kept per pixel
// the scene can instead be drawn smaller and stretched to the window, while the HUD and panels
// stay sharp.
//
// Automatic: the mean frame time over each stretch of `kWindow` frames decides. Above the slow
// mark it takes one step down the ladder, below the fast mark one step back up, in between it
// stays, so a single slow frame (a scene load, a shader compile) changes nothing. A step up is
// a trial: the median of its first frames (after kSettle, which may compile) is looked at after
// kProbe frames, and if they are slow it steps straight back down, remembering how much dearer
// the better rung was. The next step up waits until the frames are quick enough for that rung
// to fit (its remembered cost times the present mean under the slow mark), or for kRetry quick
// stretches, so a machine that cannot hold the better rung does not keep trying it. Left to
// itself the ladder has two rungs, per-pixel and per-vertex light at full resolution, and
// starts on the second. With per-pixel light chosen its rungs are the resolution, from 1 down
// in steps of kStep to kMin; with per-vertex light chosen it stays at full resolution.
// Fixed: a scale given on the command line is kept, with per-pixel light unless the lighting is
// chosen too.

#include <array>
#include <optional>

namespace sg {

class RenderScale {
public:
    static constexpr float kMin = 0.5f;
    static constexpr float kStep = 0.05f;
    static constexpr int kScaleSteps = 10;  ///< (1 - kMin) / kStep
    static constexpr int kWindow = 30;
    static constexpr int kSettle = 2;
    static constexpr int kProbe = 8;
    static constexpr int kRetry = 64;
    /// A frame's budget at 60 frames a second, less a margin, and the mark for stepping back up
    /// (a step up costs about a fifth more pixels: it must fit well within the budget).
    static constexpr double kSlowSeconds = 0.0155;
    static constexpr double kFastSeconds = 0.0105;

    enum class Lighting { Automatic, PerPixel, PerVertex };

    /// Automatic, starting one step down: full resolution with the light per vertex.
    RenderScale();
    /// A fixed scale (clamped to kMin..1).
    explicit RenderScale(float fixed);

    /// Counts one frame that took `seconds` (from one frame's start to the next) and returns the
    /// scale for the next frame.
    float frame(double seconds);
    float scale() const { return m_scale; }
    bool automatic() const { return !m_fixed; }
    /// True while the point lights are summed at the vertices.
    bool vertexLighting() const;
    /// Keeps the lighting one way (the ladder then only moves the resolution), or leaves it to
    /// the ladder again (Automatic; per-pixel with a fixed scale).
    void setLighting(Lighting lighting);

    /// The scale a command-line text names: "auto" gives nothing (automatic), a number in
    /// 0.5..1 a fixed scale; anything else is refused (false).
    static bool parse(const char* text, std::optional<float>& fixed);
    /// The lighting a command-line text names: "auto", "pixel" or "vertex"; else false.
    static bool parseLighting(const char* text, Lighting& lighting);

private:
    /// Steps down the ladder from full quality, and how many there are.
    int mostSteps() const;
    int startStep() const;
    void applyStep();
    void stepDown();
    void stepUp();
    /// Counts a frame of the trial after a step up; true when the trial has failed and stepped
    /// back down.
    bool probeFailed(double seconds);
    /// Whether the rung above is expected to fit at a stretch's mean of `mean` seconds.
    bool upFits(double mean);

    float m_scale = 1.0f;
    bool m_fixed = false;
    Lighting m_lighting = Lighting::Automatic;
    int m_step = 0;
    bool m_moved = false;  ///< a stretch of frames has moved it since it was made
    int m_frames = 0;
    double m_seconds = 0.0;

    // The trial of the last step up: frames since it, their times, the mean that led to it.
    int m_probeFrames = -1;  ///< -1: no trial running
    std::array<double, kProbe - kSettle> m_probeSeconds{};
    double m_meanBeforeUp = 0.0;
    /// Per rung, how much dearer a frame was there than on the rung below it, when last tried
    /// (0: not known); and the quick stretches refused a step up since.
    std::array<double, kScaleSteps + 1> m_upCost{};
    int m_refused = 0;
};

}  // namespace sg
