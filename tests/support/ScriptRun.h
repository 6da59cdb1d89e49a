#pragma once
// A scenario script played on a test's world, a frame of 1/60 s after each step, until it ends
// or `maxFrames` have passed; what it wrote comes back with how it ended.

#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioDriver.h"
#include "platform/object/World.h"

namespace sg::test {

struct ScriptRun {
    ScenarioDriver::Status status = ScenarioDriver::Status::Running;
    std::string out;
    int frames = 0;
};

inline ScriptRun play(World& world, const std::vector<std::string>& lines, int maxFrames = 600) {
    std::ostringstream out;
    ScenarioDriver driver(world, ScriptSource::fromLines(lines), out, {});
    ScriptRun r;
    for (; r.frames < maxFrames; ++r.frames) {
        r.status = driver.step();
        if (r.status != ScenarioDriver::Status::Running) break;
        world.tick(1.0f / 60.0f);
    }
    r.out = out.str();
    return r;
}

}  // namespace sg::test
