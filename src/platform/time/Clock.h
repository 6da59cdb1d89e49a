#pragma once
// The frame clock. Window mode feeds it real frame times; headless mode a fixed step.

namespace sg {

struct Clock {
    float deltaTime = 0.0f;        ///< seconds of the current frame
    double time = 0.0;             ///< game seconds since start
    unsigned long long frame = 0;  ///< number of the current frame
    double realStartTime = 0.0;    ///< wall-clock seconds at start, for reports
    void advance(float dt) {
        deltaTime = dt;
        time += dt;
        ++frame;
    }
};

}  // namespace sg
