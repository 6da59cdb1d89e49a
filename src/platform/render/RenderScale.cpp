#include "platform/render/RenderScale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace sg {

RenderScale::RenderScale(float fixed)
    : m_scale(std::isfinite(fixed) ? std::clamp(fixed, kMin, 1.0f) : 1.0f), m_fixed(true) {}

float RenderScale::frame(double seconds) {
    if (m_fixed) return m_scale;
    if (!(seconds >= 0.0) || seconds > 1.0) return m_scale;  // a pause or a stall: not counted
    m_seconds += seconds;
    if (++m_frames < kWindow) return m_scale;
    const double mean = m_seconds / m_frames;
    m_frames = 0;
    m_seconds = 0.0;
    // Whole steps from 1, so that the scale never drifts between values.
    int steps = static_cast<int>(std::lround((1.0f - m_scale) / kStep));
    const int most = static_cast<int>(std::lround((1.0f - kMin) / kStep));
    if (mean > kSlowSeconds && steps < most)
        ++steps;
    else if (mean < kFastSeconds && steps > 0)
        --steps;
    m_scale = 1.0f - static_cast<float>(steps) * kStep;
    return m_scale;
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

}  // namespace sg
