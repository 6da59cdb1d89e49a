/*
 * Turns the frame times, kept in seconds, into report text in milliseconds, working on a sorted
 * copy so the samples keep their order.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sg {

std::string FrameStats::report(bool windowed) const {
    char buf[512];
    // Returning early keeps size() - 1 from wrapping and the mean from dividing by zero.
    if (m_samples.empty()) return "frame report: no frames\n";
    std::vector<double> s = m_samples;
    std::sort(s.begin(), s.end());
    auto pct = [&](double p) {
        // Nearest rank without interpolation: for 21 samples p95 gives 0.95 * 20 = 19, the second
        // worst frame.
        const auto i = static_cast<size_t>(std::lround(p * static_cast<double>(s.size() - 1)));
        return s[std::min(i, s.size() - 1)] * 1000.0;
    };
    double sum = 0;
    for (double v : s) sum += v;
    std::snprintf(buf, sizeof buf,
                  "frame report (%s): %zu frames, mean %.3f ms, median %.3f ms, p95 %.3f ms, "
                  "p99 %.3f ms, worst %.3f ms\n",
                  windowed ? "window" : "headless", s.size(),
                  sum / static_cast<double>(s.size()) * 1000.0, pct(0.5), pct(0.95), pct(0.99),
                  s.back() * 1000.0);
    std::string out = buf;
    // Still at -1 when no first frame was recorded, which leaves out the phases too.
    if (coldStartSeconds >= 0) {
        std::snprintf(buf, sizeof buf, "cold start to first drawn frame: %.1f ms (",
                      coldStartSeconds * 1000.0);
        out += buf;
        for (size_t i = 0; i < m_phaseCount; ++i) {
            std::snprintf(buf, sizeof buf, "%s%s done at %.1f ms", i ? ", " : "", m_phases[i].first,
                          m_phases[i].second * 1000.0);
            out += buf;
        }
        out += ")\n";
    }
    return out;
}

}  // namespace sg
