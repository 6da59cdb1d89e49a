#pragma once
// Frame times of a run, summarised for --fps-report.

#include <string>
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

private:
    std::vector<double> m_samples;
};

}  // namespace sg
