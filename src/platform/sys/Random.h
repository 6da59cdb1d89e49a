#pragma once
// The game's random numbers: one generator for the whole run, seeded once at start-up (or by a
// scenario that wants the same customers and prices every time).

#include <cstdint>
#include <random>

namespace sg {

class Random {
public:
    /// A generator seeded from the system's entropy source.
    Random();
    explicit Random(uint64_t seed) { this->seed(seed); }

    /// The generator the game draws from.
    static Random& global();

    void seed(uint64_t seed);
    /// A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    /// A number in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    /// A number in [0, 1].
    float value();

private:
    std::mt19937_64 m_engine;
};

}  // namespace sg
