// How the scene is drawn: its light per pixel or per vertex and, with per-pixel light, its share
// of the window's resolution; stepped down by slow stretches of frames, back up by quick ones
// on trial, left alone by single spikes and by frames in between; fixed when given.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/render/RenderScale.h"

namespace sg {
namespace {

/// Feeds `stretches` windows of frames that each take `ms`; returns the scale after them.
float after(RenderScale& r, int stretches, double ms) {
    for (int i = 0; i < stretches * RenderScale::kWindow; ++i) r.frame(ms / 1000.0);
    return r.scale();
}

TEST(RenderScale, LeftToItselfItMovesBetweenPerPixelAndPerVertexLightAtFullResolution) {
    RenderScale r;
    EXPECT_TRUE(r.vertexLighting()) << "it starts with the light per vertex";
    EXPECT_FLOAT_EQ(r.scale(), 1.0f) << "at full resolution";
    EXPECT_FLOAT_EQ(after(r, 1, 8.0), 1.0f) << "a quick machine moves up to full quality";
    EXPECT_FALSE(r.vertexLighting());
    EXPECT_FLOAT_EQ(after(r, 1, 30.0), 1.0f) << "the step down is the lighting's";
    EXPECT_TRUE(r.vertexLighting());
    // Per vertex a smaller scene saves no more than stretching it costs: it stays sharp.
    EXPECT_FLOAT_EQ(after(r, 40, 30.0), 1.0f);
    EXPECT_TRUE(r.vertexLighting());
    EXPECT_FLOAT_EQ(after(r, 3, 13.0), 1.0f) << "between the marks it stays";
    EXPECT_TRUE(r.vertexLighting());
    // Per-pixel light was tried at 8 ms and took 30: frames must now be quick enough for
    // per-pixel ones to fit (the stretches no longer start where these calls do).
    EXPECT_FLOAT_EQ(after(r, 2, 3.0), 1.0f);
    EXPECT_FALSE(r.vertexLighting()) << "quick stretches bring per-pixel light back";
    EXPECT_FLOAT_EQ(after(r, 40, 3.0), 1.0f) << "never above full quality";
    EXPECT_FALSE(r.vertexLighting());
}

/// Runs `frames` frames on a machine whose frames take `vertexMs` with the light per vertex and
/// `pixelMs` per pixel; returns the share of them drawn per pixel.
double pixelShare(RenderScale& r, int frames, double vertexMs, double pixelMs) {
    int perPixel = 0;
    for (int i = 0; i < frames; ++i) {
        const bool vertex = r.vertexLighting();
        perPixel += vertex ? 0 : 1;
        r.frame((vertex ? vertexMs : pixelMs) / 1000.0);
    }
    return static_cast<double>(perPixel) / frames;
}

TEST(RenderScale, PerPixelLightIsKeptWhereItFitsAndSeldomTriedWhereItDoesNot) {
    // Each slow per-pixel frame is a frame of the run's slowest hundredth: on a machine where
    // per-vertex frames are quick and per-pixel ones are not, the ladder must not keep trying.
    const struct {
        double vertexMs, pixelMs;
        double leastShare, mostShare;
    } machines[] = {
        {6.0, 8.0, 0.99, 1.0},     // quick: per pixel almost from the start
        {9.0, 14.0, 0.99, 1.0},    // per pixel fits, between the marks
        {9.0, 24.0, 0.0, 0.005},   // per pixel cannot hold: a few short trials
        {10.0, 60.0, 0.0, 0.005},  // far from it
        {12.0, 30.0, 0.0, 0.0},    // per vertex is not quick: never tried
    };
    for (const auto& m : machines) {
        SCOPED_TRACE(testing::Message()
                     << m.vertexMs << " ms per vertex, " << m.pixelMs << " ms per pixel");
        RenderScale r;
        const double share = pixelShare(r, 20 * 1000, m.vertexMs, m.pixelMs);
        EXPECT_GE(share, m.leastShare);
        EXPECT_LE(share, m.mostShare);
    }

    // The machine gets quicker (another program ends): per-pixel light follows within a few
    // stretches, though its last trial failed.
    RenderScale r;
    pixelShare(r, 5000, 9.0, 24.0);
    EXPECT_TRUE(r.vertexLighting());
    pixelShare(r, 4 * RenderScale::kWindow, 5.0, 12.0);
    EXPECT_FALSE(r.vertexLighting());
    EXPECT_GE(pixelShare(r, 5000, 5.0, 12.0), 0.99);
}

TEST(RenderScale, AStepUpIsATrialUndoneAfterItsFirstFramesWhenThoseAreSlow) {
    RenderScale r;
    after(r, 1, 8.0);
    ASSERT_FALSE(r.vertexLighting());
    for (int i = 0; i + 1 < RenderScale::kProbe; ++i) r.frame(0.030);
    EXPECT_FALSE(r.vertexLighting()) << "judged on its first frames together";
    r.frame(0.030);
    EXPECT_TRUE(r.vertexLighting()) << "back down without waiting for the whole stretch";

    // The frames after it form a stretch of their own on the rung below: quick ones step up at
    // the stretch's end, not earlier.
    RenderScale q;
    after(q, 1, 8.0);
    for (int i = 0; i < RenderScale::kProbe; ++i) q.frame(0.030);
    ASSERT_TRUE(q.vertexLighting());
    for (int i = 0; i + 1 < RenderScale::kWindow; ++i) q.frame(0.001);
    EXPECT_TRUE(q.vertexLighting());
    q.frame(0.001);
    EXPECT_FALSE(q.vertexLighting()) << "1 ms frames fit even at thirty times the cost";

    // The first frames after a step may compile what the rung needs, and a single slow frame
    // is a load: neither fails the trial.
    RenderScale s;
    after(s, 1, 8.0);
    for (int i = 0; i < RenderScale::kSettle; ++i) s.frame(0.040);
    s.frame(0.100);
    for (int i = RenderScale::kSettle + 1; i < RenderScale::kWindow; ++i) s.frame(0.009);
    EXPECT_FALSE(s.vertexLighting());

    // A failed trial is tried again after kRetry quick stretches even if they seem too slow
    // for it: what was learnt may be stale.
    RenderScale t;
    after(t, 1, 8.0);
    for (int i = 0; i < RenderScale::kProbe; ++i) t.frame(0.030);
    ASSERT_TRUE(t.vertexLighting());
    after(t, RenderScale::kRetry - 1, 8.0);
    EXPECT_TRUE(t.vertexLighting());
    after(t, 1, 8.0);
    EXPECT_FALSE(t.vertexLighting());
}

TEST(RenderScale, WithPerPixelLightChosenTheLadderStepsTheResolution) {
    RenderScale r;
    r.setLighting(RenderScale::Lighting::PerPixel);
    EXPECT_FLOAT_EQ(r.scale(), 1.0f) << "it starts at full resolution";
    EXPECT_FALSE(r.vertexLighting());
    EXPECT_FLOAT_EQ(after(r, 1, 30.0), 1.0f - RenderScale::kStep);
    EXPECT_FALSE(r.vertexLighting());
    EXPECT_FLOAT_EQ(after(r, 40, 30.0), RenderScale::kMin);
    EXPECT_FALSE(r.vertexLighting());

    EXPECT_FLOAT_EQ(after(r, 3, 13.0), RenderScale::kMin) << "between the marks it stays";
    EXPECT_FLOAT_EQ(after(r, 1, 8.0), RenderScale::kMin + RenderScale::kStep);
    EXPECT_FLOAT_EQ(after(r, 9, 8.0), 1.0f) << "back up in whole steps";
    EXPECT_FLOAT_EQ(after(r, 40, 8.0), 1.0f);

    // Per-vertex light chosen: the resolution stays full, also from part way down.
    RenderScale v;
    v.setLighting(RenderScale::Lighting::PerPixel);
    after(v, 40, 30.0);
    v.setLighting(RenderScale::Lighting::PerVertex);
    EXPECT_TRUE(v.vertexLighting());
    EXPECT_FLOAT_EQ(v.scale(), 1.0f);
    EXPECT_FLOAT_EQ(after(v, 40, 30.0), 1.0f);
    EXPECT_TRUE(v.vertexLighting());

    RenderScale fixed(0.7f);
    EXPECT_FALSE(fixed.vertexLighting()) << "a fixed scale lights per pixel";
    fixed.setLighting(RenderScale::Lighting::PerVertex);
    EXPECT_TRUE(fixed.vertexLighting());
    EXPECT_FLOAT_EQ(after(fixed, 10, 40.0), 0.7f);

    const struct {
        const char* text;
        bool ok;
        RenderScale::Lighting lighting;
    } cases[] = {
        {"auto", true, RenderScale::Lighting::Automatic},
        {"pixel", true, RenderScale::Lighting::PerPixel},
        {"vertex", true, RenderScale::Lighting::PerVertex},
        {"Vertex", false, RenderScale::Lighting::PerPixel},
        {"", false, RenderScale::Lighting::PerPixel},
        {nullptr, false, RenderScale::Lighting::PerPixel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(none)");
        RenderScale::Lighting got = RenderScale::Lighting::PerPixel;
        EXPECT_EQ(RenderScale::parseLighting(c.text, got), c.ok);
        EXPECT_EQ(got, c.lighting) << "a refused text leaves it as it was";
    }
}

TEST(RenderScale, ASingleSlowFrameOrAStallChangesNothing) {
    RenderScale r;
    r.setLighting(RenderScale::Lighting::PerPixel);
    r.frame(0.200);  // a scene load: slow, but alone in a quick stretch
    EXPECT_FLOAT_EQ(after(r, 1, 8.0), 1.0f);
    r.frame(5.0);  // the game was away (a pause, a debugger): not counted at all
    r.frame(-1.0);
    EXPECT_FLOAT_EQ(after(r, 1, 8.0), 1.0f);
}

TEST(RenderScale, AFixedScaleIsKeptAndTheCommandLineIsChecked) {
    RenderScale fixed(0.7f);
    EXPECT_FALSE(fixed.automatic());
    EXPECT_FLOAT_EQ(after(fixed, 10, 40.0), 0.7f);
    EXPECT_FLOAT_EQ(RenderScale(0.1f).scale(), RenderScale::kMin);

    struct Case {
        const char* text;
        bool ok;
        std::optional<float> fixed;
    };
    const Case cases[] = {
        {"auto", true, std::nullopt}, {"1", true, 1.0f},   {"0.5", true, 0.5f},
        {"0.75", true, 0.75f},        {"0.4", false, {}},  {"1.5", false, {}},
        {"nan", false, {}},           {"0.7x", false, {}}, {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<float> got = 0.9f;  // a refused text leaves it as it was
        EXPECT_EQ(RenderScale::parse(c.text, got), c.ok);
        if (c.ok)
            EXPECT_EQ(got, c.fixed);
        else
            EXPECT_EQ(got, std::optional<float>(0.9f));
    }
}

}  // namespace
}  // namespace sg
