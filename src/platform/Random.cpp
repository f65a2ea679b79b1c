/*
 * Each draw steps a 64-bit linear congruential state and scrambles the old value into 32 bits, so
 * the seed and the order of calls fix every result.
 */
#include "platform/Random.h"

namespace sl {

void Random::Seed(uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += seed ^ 0x853C49E6748FEA9BULL;
    NextU32();
}

uint32_t Random::NextU32() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns the left shift into 0 when rot is 0; shifting by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    // For a span of 10, limit is 4294967290, so the six highest draws are redrawn.
    uint64_t r;
    do {
        r = NextU32();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // 24 bits fit a float exactly, and dividing by 2^24 - 1 lets u reach 1.
    const float u = static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1u);
    const float v = min + (max - min) * u;
    return v > max ? max : v;
}

}  // namespace sl
