#pragma once
// Whether this test process has a shared library mapped (by part of its file name): for the
// libraries the game loads only when it first needs them. ctest runs each test in a process of
// its own, so a test sees only what it loaded itself.

#include <fstream>
#include <string>

namespace sg::test {

inline bool libraryMapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(name) != std::string::npos) return true;
    return false;
}

}  // namespace sg::test
