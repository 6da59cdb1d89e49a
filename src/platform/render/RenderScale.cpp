#include "platform/render/RenderScale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace sg {

static_assert(RenderScale::kScaleSteps * RenderScale::kStep > 1.0f - RenderScale::kMin - 1e-4f &&
              RenderScale::kScaleSteps * RenderScale::kStep < 1.0f - RenderScale::kMin + 1e-4f);
static_assert(RenderScale::kSettle >= 0 && RenderScale::kProbe > RenderScale::kSettle &&
              RenderScale::kProbe < RenderScale::kWindow);

RenderScale::RenderScale() : m_step(startStep()) {}

RenderScale::RenderScale(float fixed)
    : m_scale(std::isfinite(fixed) ? std::clamp(fixed, kMin, 1.0f) : 1.0f), m_fixed(true) {}

bool RenderScale::vertexLighting() const {
    switch (m_lighting) {
        case Lighting::PerPixel:
            return false;
        case Lighting::PerVertex:
            return true;
        case Lighting::Automatic:
            break;
    }
    return !m_fixed && m_step >= 1;
}

void RenderScale::setLighting(Lighting lighting) {
    m_lighting = lighting;
    m_step = m_moved ? std::min(m_step, mostSteps()) : startStep();
    // The rungs mean something else now: what was learnt of them no longer holds.
    m_probeFrames = -1;
    m_upCost.fill(0.0);
    m_refused = 0;
    applyStep();
}

int RenderScale::startStep() const {
    // Light per vertex first: the first frames of a slow machine then cost no more than the
    // rest (they would be most of its slowest frames), and a fast one moves up within half a
    // second, the two looking nearly the same.
    return !m_fixed && m_lighting == Lighting::Automatic ? 1 : 0;
}

int RenderScale::mostSteps() const {
    // With the light per vertex a pixel costs little more than its depth test, and a smaller
    // scene saves about what stretching it to the window costs (measured in the busy store on
    // two cores: full resolution was as quick as 0.75 or 0.5, and the stretched frames' p99
    // worse), so only per-pixel light steps the resolution down. The automatic ladder has one
    // step: from per-pixel to per-vertex light, the cheapest way to draw the store.
    switch (m_lighting) {
        case Lighting::PerPixel:
            return kScaleSteps;
        case Lighting::PerVertex:
            return 0;
        case Lighting::Automatic:
            break;
    }
    return 1;
}

void RenderScale::applyStep() {
    if (m_fixed) return;
    // Whole steps from 1, so that the scale never drifts between values.
    const int scaleSteps = m_lighting == Lighting::PerPixel ? m_step : 0;
    m_scale = 1.0f - static_cast<float>(scaleSteps) * kStep;
}

float RenderScale::frame(double seconds) {
    if (m_fixed) return m_scale;
    if (!(seconds >= 0.0) || seconds > 1.0) return m_scale;  // a pause or a stall: not counted
    if (m_probeFrames >= 0 && probeFailed(seconds)) return m_scale;
    m_seconds += seconds;
    if (++m_frames < kWindow) return m_scale;
    const double mean = m_seconds / m_frames;
    m_frames = 0;
    m_seconds = 0.0;
    if (mean > kSlowSeconds && m_step < mostSteps()) {
        stepDown();
    } else if (mean < kFastSeconds && m_step > 0) {
        if (upFits(mean)) {
            m_meanBeforeUp = mean;
            stepUp();
        }
    }
    return m_scale;
}

void RenderScale::stepDown() {
    ++m_step;
    m_moved = true;
    m_probeFrames = -1;
    applyStep();
}

void RenderScale::stepUp() {
    --m_step;
    m_moved = true;
    m_probeFrames = 0;
    m_refused = 0;
    applyStep();
}

bool RenderScale::upFits(double mean) {
    const double cost = m_upCost[static_cast<std::size_t>(m_step - 1)];
    if (cost <= 0.0 || mean * cost < kSlowSeconds) return true;
    // Now and then it is tried anyway: what was learnt may be stale (the machine, the scene).
    return ++m_refused >= kRetry;
}

bool RenderScale::probeFailed(double seconds) {
    const int i = m_probeFrames++;
    if (i >= kSettle) m_probeSeconds[static_cast<std::size_t>(i - kSettle)] = seconds;
    if (m_probeFrames < kProbe) return false;
    m_probeFrames = -1;
    // The median, so that one slow frame (a load) neither fails a trial nor passes one.
    auto times = m_probeSeconds;
    auto mid = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), mid, times.end());
    const double median = *mid;
    if (m_meanBeforeUp > 0.0) m_upCost[static_cast<std::size_t>(m_step)] = median / m_meanBeforeUp;
    if (median <= kSlowSeconds) return false;
    // Back down at once; the stretch starts again on the rung below, without this frame.
    stepDown();
    m_frames = 0;
    m_seconds = 0.0;
    return true;
}

bool RenderScale::parse(const char* text, std::optional<float>& fixed) {
    if (!text) return false;
    if (std::strcmp(text, "auto") == 0) {
        fixed.reset();
        return true;
    }
    float v = 0.0f;
    const char* end = text + std::strlen(text);
    auto r = std::from_chars(text, end, v);
    if (r.ec != std::errc{} || r.ptr != end || !(v >= kMin && v <= 1.0f)) return false;
    fixed = v;
    return true;
}

bool RenderScale::parseLighting(const char* text, Lighting& lighting) {
    if (!text) return false;
    if (std::strcmp(text, "auto") == 0)
        lighting = Lighting::Automatic;
    else if (std::strcmp(text, "pixel") == 0)
        lighting = Lighting::PerPixel;
    else if (std::strcmp(text, "vertex") == 0)
        lighting = Lighting::PerVertex;
    else
        return false;
    return true;
}

}  // namespace sg
