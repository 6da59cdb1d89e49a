#pragma once
// Frame times of a run, summarised for --fps-report.

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace sg {

class FrameStats {
public:
    FrameStats() { m_samples.reserve(1 << 16); }
    void add(double seconds) {
        if (m_samples.size() < m_samples.capacity()) m_samples.push_back(seconds);
    }
    /// Median, 95th and 99th percentile, worst; with the cold start (window mode).
    std::string report(bool windowed) const;
    double coldStartSeconds = -1;
    /// Seconds since launch at which a start-up phase ended (window, audio, scene).
    void markStartup(const char* phase, double seconds) {
        if (m_phaseCount < m_phases.size()) m_phases[m_phaseCount++] = {phase, seconds};
    }

private:
    std::vector<double> m_samples;
    std::array<std::pair<const char*, double>, 8> m_phases{};
    size_t m_phaseCount = 0;
};

}  // namespace sg
