#include "platform/sys/Random.h"

namespace sg {

Random::Random() {
    std::random_device rd;
    seed((static_cast<uint64_t>(rd()) << 32) ^ rd());
}

Random& Random::global() {
    static Random instance;
    return instance;
}

void Random::seed(uint64_t seed) {
    m_engine.seed(seed);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Width as unsigned so that the full int range does not overflow.
    uint64_t width = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    std::uniform_int_distribution<uint64_t> dist(0, width - 1);
    return static_cast<int>(static_cast<int64_t>(minInclusive) +
                            static_cast<int64_t>(dist(m_engine)));
}

float Random::range(float minInclusive, float maxInclusive) {
    float v = minInclusive + (maxInclusive - minInclusive) * value();
    // Rounding can step just past the top end; keep the promise of the closed range.
    if (minInclusive <= maxInclusive) {
        if (v > maxInclusive) v = maxInclusive;
        if (v < minInclusive) v = minInclusive;
    }
    return v;
}

float Random::value() {
    // 24 random bits over 2^24 - 1: every float step of [0, 1], both ends included.
    constexpr uint32_t kMax = (1u << 24) - 1;
    auto bits = static_cast<uint32_t>(m_engine() >> 40);
    return static_cast<float>(bits) / static_cast<float>(kMax);
}

}  // namespace sg
